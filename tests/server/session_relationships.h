// The simulated server's translator (ITranslator) and its relationship
// instance store (IRelationshipServices). The session's table (session.cpp)
// answers their operations through these functions, under the session's
// lock.
//
// Translator: a conversion level of 0 for equal types, 1 between the
// numeric types and from any type to STRING, 2 otherwise; the
// transformations answer Java text (session_translator.h).
//
// Relationships: instances numbered from 1 per relationship, each with one
// participant per role; every change adds a record to the participant's
// history, dated by the store's clock (2024-01-01 10:00:00, one minute on
// per change). An instance as the store answers it carries the latest
// record of each of its participants; a change answers the instance with
// the changed participant's history.
#pragma once

#include <IdlStubs.hh>

#include <omniORB4/CORBA.h>

namespace simrel {

void reset();

// Answers an operation of the translator or of the relationship services
// (the session's table names them).
CORBA::Any translate(const char* operation, CORBA::NVList_ptr args);
CORBA::Any relationships(const char* operation, CORBA::NVList_ptr args);

} // namespace simrel
