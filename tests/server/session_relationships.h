// The simulated server's translator (ITranslator) and its relationship
// instance store (IRelationshipServices). The session's table (session.cpp)
// answers their operations through these functions, under the session's
// lock (the store keeps a lock of its own for the control's seeding).
//
// Translator: a conversion level of 0 for equal types, 1 between the
// numeric types and from any type to STRING, 2 otherwise; the
// transformations answer Java text (session_translator.h).
//
// Relationships (session_relinstances.cpp): instances numbered from 1 per
// relationship, each with any number of participants per role, in the order
// they were added. A participant is known by its key: a plain value by
// itself, a business object's string form by its type and its first
// attribute value; a change of a role that names no participant's key
// goes to the role's only participant. Its data type is the role's type the
// seeding gave, else the business object type of the value, else
// "ZtSimpleDataType". Every change adds a record to the participant's
// history, dated by the store's clock (2024-01-01 10:00:00, one minute on
// per change). An instance as the store answers it carries the latest
// record of each of its participants (a deactivated one with action 1); a
// change answers the instance with the changed participant's history. A
// delete with deactivation keeps the participant as deactivated; a delete
// without it drops the participant from the instance (its history stays
// for the activity queries).
#pragma once

#include <IdlStubs.hh>

#include <omniORB4/CORBA.h>

#include <string>

namespace simrel {

void reset();

// Answers an operation of the translator or of the relationship services
// (the session's table names them).
CORBA::Any translate(const char* operation, CORBA::NVList_ptr args);
CORBA::Any relationships(const char* operation, CORBA::NVList_ptr args);

// The operations of IRelationshipServices the store answers.
const char* const* relationshipOperations();

// Replaces the instances of relationship by those of lines, one a line:
// "identity" marks an identity relationship; "role <name> <data type>"
// gives a role's data type; every other line is a participant record
// "<instance id>\t<role>\t<action>\t<YYYY-MM-DD hh:mm:ss>\t<value>" (action
// 0 create, 1 deactivate, 2 activate, 3 update; a value's "\t", "\n" and
// "\\" escaped so), the records of one participant (same instance, role and
// key) oldest first. Lines beginning with '#' and empty lines are skipped.
// The number of records read; a malformed line throws BAD_PARAM. Seeded
// dates stand as given (the clock goes on where it was).
long seed(const std::string& relationship, const std::string& lines);

} // namespace simrel
