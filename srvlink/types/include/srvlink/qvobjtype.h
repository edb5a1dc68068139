// Object kind codes of the repository object model.
#pragma once

enum _E_QvObjType : int {
    QVOBJ_SERVER = 2,             // server session
    QVOBJ_ALL_COLLABORATIONS = 6, // every collaboration of the server
    QVOBJ_ALL_CONNECTORS = 7,     // every connector of the server
    QVOBJ_DB_CONNECTIONS = 13,    // the collection of database connections
    QVOBJ_FOLDER = 14,
    QVOBJ_PROJECT = 15,
    QVOBJ_DB_CONNECTION = 16,
    QVOBJ_BUSINESS_OBJECT = 17,
    QVOBJ_COLLAB_TEMPLATE = 18,
    QVOBJ_COLLABORATION = 19,
    QVOBJ_CONNECTOR = 20,
    QVOBJ_MAP = 21,
    QVOBJ_RELATIONSHIP = 22,
    QVOBJ_CONNECTION_POOL = 23,
};

// Run state of a repository object (32-bit); each class gives its own
// meaning to the values it sets, so the values are not named here.
enum _E_QvObjState : int {};
