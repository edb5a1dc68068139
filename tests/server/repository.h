// The simulated server's repository: stateful objects of the repository
// object model (properties, business object definitions with their attributes
// and verbs, ports, templates, collaborations, scenarios and their models,
// connector definitions), kept in memory and served through the simulated
// server's generic servant.
#pragma once

#include <omniORB4/CORBA.h>

#include <string>

namespace simrepo {

// The name prefix of a repository object's id; objects without it are the
// scripted ones of the generic servant.
constexpr char kPrefix = '@';

// A new, empty repository object of the interface, served by poa.
CORBA::Object_ptr create(PortableServer::POA_ptr poa, const std::string& repositoryId, const std::string& name);

// Answers one request on a repository object. Returns false when the
// operation is none the repository keeps state for (the caller then uses
// the test's script); true when request holds the reply (a result, or a
// server exception).
bool answer(PortableServer::POA_ptr poa, const std::string& repositoryId, const std::string& objectName,
            CORBA::ServerRequest_ptr request, CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType);

// Forgets every repository object.
void reset();

// Sets up the repository's own object adapter (model scenarios) under root;
// objects is the generic servant's adapter. shutdown() lets go of both.
void init(PortableServer::POA_ptr root, PortableServer::POA_ptr objects);
void shutdown() noexcept;

}  // namespace simrepo
