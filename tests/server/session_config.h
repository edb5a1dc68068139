// The simulated server's configuration (IQvConfig: keys by section and
// name, with their password marks), its flow trace levels (IQvFlowTracing)
// and its user database connections with their pools (the runtime entities
// that IReposSession's runtime-entity operations read and change). The
// session's table (session.cpp) answers the operations through these
// functions, under the session's lock.
#pragma once

#include <IdlStubs.hh>

#include <optional>
#include <string>

namespace simconfig {

// Forgets the configuration and the trace levels; the connections are read
// again from runtime_entity_config.xml in fixtureDir.
void reset(const std::string& fixtureDir);

// IgetAttrValue: the request's records with the stored values (empty for a
// key never set), in request order.
IdlStubs::ConfigAttrValueArray* attrValues(const IdlStubs::ConfigAttrValueArray& request);
// IsetAttrValue: stores each record's value and password mark.
void setAttrValues(const IdlStubs::ConfigAttrValueArray& records);
// Iupdate: how many times the server was asked to apply its configuration.
void applyConfiguration();
long applyCount();

CORBA::Long flowTraceLevel(const std::string& busObj);
void setFlowTraceLevel(const std::string& busObj, CORBA::Long level);

// The answer to a RuntimeEntitiesQuery document (pool information, pool or
// URL validation); nothing for any other text.
std::optional<std::string> answerQuery(const std::string& query);
// Applies the UserConnectionCache commands of a RuntimeEntities document
// (insert, update, insert_update, delete); false when it holds none. A
// delete of a pool the server does not hold throws simargs::ServerError.
bool applyRuntimeEntities(const std::string& document);

// The text with the content of every <Password> element blanked (for the
// journal).
std::string withoutPasswords(const std::string& text);

} // namespace simconfig
