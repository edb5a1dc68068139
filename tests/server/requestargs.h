// Reading the arguments of a request that the simulated server's generic
// servant has decoded: a missing argument or one of another type is the
// client's mistake and answers BAD_PARAM.
#pragma once

#include <idlorb/wire.h>

#include <omniORB4/CORBA.h>

#include <string>

namespace simargs {

inline const CORBA::Any& arg(CORBA::NVList_ptr args, CORBA::ULong i) {
  if (i >= args->count()) throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
  return *args->item(i)->value();
}

inline std::string strArg(CORBA::NVList_ptr args, CORBA::ULong i) {
  const char* s = nullptr;
  if (!(arg(args, i) >>= s)) throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
  return idlorb::toStr(s);
}

inline CORBA::Long longArg(CORBA::NVList_ptr args, CORBA::ULong i) {
  CORBA::Long v = 0;
  if (!(arg(args, i) >>= v)) throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
  return v;
}

}  // namespace simargs
