// Database connection definitions without a server: JDBC URLs split into
// type, host, port and database and built back, the display and placeholder
// names, parts that cannot survive a URL, the driver table and the pools.
#include <srvlink2/crzdbconnection.h>
#include <srvlink2/crzdbconnections.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace srvlink2;

// Takes its argument by value because MakeUpper changes the text in place.
CString Upper(CString text)
{
    text.MakeUpper();
    return text;
}

// Runs each URL through the full circle: split into parts, built from the parts, split again, with
// both derived names checked on the way.
TEST(DBConnectionTest, URLsSplitAndBuildBackWithTheirDisplayAndPlaceholderNames)
{
    struct Case {
        const char* url;
        _E_dbType type;
        const char* host;
        const char* port;
        const char* database;
        const char* built; // the URL built from the parts (nullptr: the URL itself)
        const char* display;
        const char* dummy;
    };
    // The placeholder name puts the database before host and port: H, 1433 and D give
    // "DUMMY-MSSQLSERVER-D-H-1433", and an empty database leaves its place empty, as in
    // "MSSQLSERVER--H-1433". In the display name SQL Server drops the last colon when there is no
    // database, while Oracle keeps it. Varbase has an alias only, so host and port are empty.
    const Case cases[] = {
        {"jdbc:veltrane-orrisant:sqlserver://H:1433;DatabaseName=D", DBTYPE_SQLSERVER, "H", "1433", "D", nullptr,
         "MS SQL:H:D", "DUMMY-MSSQLSERVER-D-H-1433"},
        {"jdbc:veltrane-orrisant:sqlserver://H:1433;", DBTYPE_SQLSERVER, "H", "1433", "", nullptr, "MS SQL:H",
         "DUMMY-MSSQLSERVER--H-1433"},
        {"jdbc:veltrane-orrisant:oracle://ora:1521;SID=ORCL", DBTYPE_ORACLE, "ora", "1521", "ORCL", nullptr,
         "DataDirect Oracle:ora:ORCL", "DUMMY-ORACLESERVER-ORCL-ora-1521"},
        {"jdbc:veltrane-orrisant:oracle://ora:1521;", DBTYPE_ORACLE, "ora", "1521", "", nullptr,
         "DataDirect Oracle:ora:", "DUMMY-ORACLESERVER--ora-1521"},
        {"jdbc:varbase:SAMPLE", DBTYPE_VARBASE, "", "", "SAMPLE", nullptr, "Varbase:SAMPLE", "DUMMY-Varbase-SAMPLE"},
        // The prefix is found wherever it stands; the parts follow it.
        {"  url=jdbc:veltrane-orrisant:sqlserver://db.example:1433;DatabaseName=Sales", DBTYPE_SQLSERVER, "db.example",
         "1433", "Sales", "jdbc:veltrane-orrisant:sqlserver://db.example:1433;DatabaseName=Sales",
         "MS SQL:db.example:Sales", "DUMMY-MSSQLSERVER-Sales-db.example-1433"},
        // Further properties end the database name and are not kept.
        {"jdbc:veltrane-orrisant:sqlserver://H:1433;DatabaseName=D;SelectMethod=cursor", DBTYPE_SQLSERVER, "H", "1433",
         "D", "jdbc:veltrane-orrisant:sqlserver://H:1433;DatabaseName=D", "MS SQL:H:D", "DUMMY-MSSQLSERVER-D-H-1433"},
        // Odd parts that survive: ':' in a database, a bracketed address,
        // ';' in a host, ';' in a Varbase alias.
        {"jdbc:veltrane-orrisant:sqlserver://H:1433;DatabaseName=a:b", DBTYPE_SQLSERVER, "H", "1433", "a:b", nullptr,
         "MS SQL:H:a:b", "DUMMY-MSSQLSERVER-a:b-H-1433"},
        {"jdbc:veltrane-orrisant:sqlserver://[::1]:1433;DatabaseName=D", DBTYPE_SQLSERVER, "[::1]", "1433", "D",
         nullptr, "MS SQL:[::1]:D", "DUMMY-MSSQLSERVER-D-[::1]-1433"},
        {"jdbc:veltrane-orrisant:oracle://h;x:1521;SID=S", DBTYPE_ORACLE, "h;x", "1521", "S", nullptr,
         "DataDirect Oracle:h;x:S", "DUMMY-ORACLESERVER-S-h;x-1521"},
        {"jdbc:varbase:a;b", DBTYPE_VARBASE, "", "", "a;b", nullptr, "Varbase:a;b", "DUMMY-Varbase-a;b"},
    };
    // Takes over the definitions created in the loop, which the test never deletes itself.
    CRZDBConnections collection("DbConnections", nullptr, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto* connection = new CRZDBConnection("", nullptr, RZ_STATE_NEW);
        connection->SetURL(c.url);
        EXPECT_EQ(connection->m_eType, c.type);
        EXPECT_STREQ(connection->m_strHost, c.host);
        EXPECT_STREQ(connection->m_strPort, c.port);
        EXPECT_STREQ(connection->m_strDatabase, c.database);

        const char* built = c.built ? c.built : c.url;
        // The port comes before the host in GetURL, SetURL and CanBuildURL alike. Both are text,
        // so swapping them would still compile.
        EXPECT_STREQ(CRZDBConnection::GetURL(connection->m_strPort, connection->m_strHost, connection->m_strDatabase,
                                             connection->m_eType),
                     built);
        // The built URL splits back into the same parts.
        CString port("-"), host("-"), database("-");
        // The parts start as "-" and the type as unknown, so a part that SetURL left untouched
        // would show. This matters for Varbase, where host and port must be actively emptied.
        _E_dbType type = DBTYPE_UNKNOWN;
        EXPECT_EQ(CRZDBConnection::SetURL(built, port, host, database, type), 1);
        EXPECT_EQ(type, c.type);
        EXPECT_STREQ(host, c.host);
        EXPECT_STREQ(port, c.port);
        EXPECT_STREQ(database, c.database);

        EXPECT_STREQ(connection->name(DBCONN_URL_NAME), built);
        EXPECT_STREQ(connection->name(DBCONN_DISPLAY_NAME), c.display);
        // The definition was created with an empty name, which the display name has replaced by
        // now.
        EXPECT_STREQ(connection->m_strName, c.display);
        CString dummy;
        EXPECT_EQ(connection->GetDummyName(dummy), 1);
        EXPECT_STREQ(dummy, c.dummy);
        collection.AddConnection(connection);
    }
    // Each definition is found by its URL and by its display name in another
    // case (the first that matches: the cases' URLs differ).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const char* built = c.built ? c.built : c.url;
        // The search ignores case, so the URL in capitals still has to lead to the definition that
        // holds it as written.
        CRZDBConnection* byURL = collection.GetDBConnection(Upper(built));
        ASSERT_NE(byURL, nullptr);
        EXPECT_STREQ(byURL->name(DBCONN_URL_NAME), built);
        CRZDBConnection* byDisplay = collection.GetDBConnection(Upper(c.display));
        ASSERT_NE(byDisplay, nullptr);
        EXPECT_STREQ(byDisplay->name(DBCONN_DISPLAY_NAME), c.display);
    }
    EXPECT_EQ(collection.GetDBConnection("MS SQL:nowhere"), nullptr);
}

TEST(DBConnectionTest, PartsThatWouldNotSplitBackAreRefused)
{
    struct Case {
        _E_dbType type;
        const char* host;
        const char* port;
        const char* database;
    };
    // Whether a character is allowed depends on the part it stands in. "a:b" is a valid SQL Server
    // database but not a Varbase alias, and "h;x" may be a host while "S;x" may not be a SID. A
    // port "14;33" would split back as "14", so the URL is refused and not built with a changed
    // meaning.
    const Case cases[] = {
        {DBTYPE_SQLSERVER, "::1", "1433", "D"},     // an address needs its brackets
        {DBTYPE_SQLSERVER, "H", "14;33", "D"},      // ';' ends the port
        {DBTYPE_SQLSERVER, "H", "1433", "a;b"},     // ';' ends the database
        {DBTYPE_ORACLE, "ora", "1521", "S;x"},      // and the SID
        {DBTYPE_ORACLE, "[::1", "1521", "S"},       // an unclosed bracket
        {DBTYPE_VARBASE, "", "", "a:b"},            // the alias follows the last ':'
        {static_cast<_E_dbType>(7), "H", "1", "D"}, // no such driver
        {DBTYPE_ORACLE, "ora", "1521", "x;SID=y"},  // a part that looks like a key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + "|" + c.port + "|" + c.database);
        // The two answers go together: where CanBuildURL says no, GetURL returns an empty text, so
        // a caller may test either one.
        EXPECT_FALSE(CRZDBConnection::CanBuildURL(c.port, c.host, c.database, c.type));
        EXPECT_STREQ(CRZDBConnection::GetURL(c.port, c.host, c.database, c.type), "");
    }
}

TEST(DBConnectionTest, AURLOfNoKnownDriverChangesNothing)
{
    CRZDBConnection connection("kept", nullptr, RZ_STATE_NEW);
    // Loads valid parts first, so that any change made by the URLs below can be seen.
    connection.SetURL("jdbc:veltrane-orrisant:oracle://ora:1521;SID=ORCL");
    // One has a driver that is not in the table, one is empty, one has a single slash after the
    // colon, and one is in capitals. The last shows that the prefix is matched with case, unlike
    // the search in a collection.
    for (const char* url : {"jdbc:odbc:Orders", "", "jdbc:veltrane-orrisant:sqlserver:/H:1;", "JDBC:VARBASE:X"}) {
        SCOPED_TRACE(url);
        connection.SetURL(url);
        EXPECT_EQ(connection.m_eType, DBTYPE_ORACLE);
        EXPECT_STREQ(connection.m_strHost, "ora");
        EXPECT_STREQ(connection.m_strPort, "1521");
        EXPECT_STREQ(connection.m_strDatabase, "ORCL");
        CString port("p"), host("h"), database("d");
        _E_dbType type = DBTYPE_UNKNOWN;
        EXPECT_EQ(CRZDBConnection::SetURL(url, port, host, database, type), 0);
        EXPECT_EQ(type, DBTYPE_UNKNOWN);
        // Joining the three parts checks at once that each still holds its starting letter.
        EXPECT_STREQ(port + host + database, "phd");
    }
    // A definition without a URL keeps its name in both forms.
    CRZDBConnection unset("as named", nullptr, 0);
    EXPECT_STREQ(unset.name(DBCONN_URL_NAME), "as named");
    EXPECT_STREQ(unset.name(DBCONN_DISPLAY_NAME), "as named");
    CString dummy;
    // With no driver type, host or port, the placeholder name shrinks to the prefix and the
    // database.
    unset.m_strDatabase = "X";
    unset.GetDummyName(dummy);
    EXPECT_STREQ(dummy, "DUMMY-X");
}

TEST(DBConnectionTest, DriverTableAnswersForKnownTypesOnly)
{
    EXPECT_STREQ(CRZDBConnection::GetDBMS(DBTYPE_SQLSERVER), "SQLSERVER");
    EXPECT_STREQ(CRZDBConnection::GetDBMS(DBTYPE_ORACLE), "ORACLE");
    EXPECT_STREQ(CRZDBConnection::GetDBMS(DBTYPE_VARBASE), "Varbase");
    EXPECT_STREQ(CRZDBConnection::GetDriver(DBTYPE_SQLSERVER), "com.veltrane.orrisant.jdbc.sqlserver.SQLServerDriver");
    EXPECT_STREQ(CRZDBConnection::GetDriver(DBTYPE_ORACLE), "com.veltrane.orrisant.jdbc.oracle.OracleDriver");
    EXPECT_STREQ(CRZDBConnection::GetDriver(DBTYPE_VARBASE), "COM.veltrane.varbase.jdbc.app.VarbaseDriver");
    // Values on both sides of the known range, which a cast can produce, must give "Unknown" and
    // not an entry from beyond the table.
    for (int type : {-1, 3, 100}) {
        EXPECT_STREQ(CRZDBConnection::GetDBMS(static_cast<_E_dbType>(type)), "Unknown");
        EXPECT_STREQ(CRZDBConnection::GetDriver(static_cast<_E_dbType>(type)), "Unknown");
    }
}

TEST(DBConnectionTest, PoolsAndThePlaceholderPool)
{
    CRZDBConnection connection("", nullptr, RZ_STATE_NEW);
    // The constructor was given only the new flag, yet the modified flag is set too, so a new
    // definition counts as one that still has to be saved.
    EXPECT_EQ(connection.GetState() & (RZ_STATE_NEW | RZ_STATE_MODIFIED), RZ_STATE_NEW | RZ_STATE_MODIFIED);
    connection.SetURL("jdbc:veltrane-orrisant:sqlserver://H:1433;DatabaseName=D");
    // The placeholder name is worked out from the current parts and compared without regard to
    // case. One digit off in the port is enough to make it an ordinary pool.
    EXPECT_EQ(connection.IsDummyPool("dummy-mssqlserver-d-h-1433"), 1);
    EXPECT_EQ(connection.IsDummyPool("DUMMY-MSSQLSERVER-D-H-1434"), 0);

    QvDBPool* pool = connection.AddDBPool("Orders", 4);
    EXPECT_EQ(pool->m_nMinConnections, 4);
    EXPECT_EQ(pool->m_bInUse, 0);
    EXPECT_EQ(pool->GetState() & RZ_STATE_NEW, RZ_STATE_NEW);
    // Adding a name that exists returns the existing pool and ignores the new minimum, so 4 stays
    // and 9 is dropped.
    EXPECT_EQ(connection.AddDBPool("Orders", 9), pool);
    EXPECT_EQ(pool->m_nMinConnections, 4);
    EXPECT_NE(connection.AddDBPool("orders", 1), pool); // names are exact
    EXPECT_EQ(connection.m_pools.GetCount(), 2);

    CRZDBConnection copy("copy", nullptr, 0);
    connection.m_strUser = "u";
    connection.m_strPassword = "p";
    connection.m_strMaxConnections = "UNLIMITED";
    // Copy takes over the type, the URL parts, the account and the connection limit. The target
    // keeps its own name, state and pools, so the copy is neither marked as modified nor given the
    // two pools added above.
    copy.Copy(connection);
    EXPECT_EQ(copy.m_eType, DBTYPE_SQLSERVER);
    EXPECT_STREQ(copy.m_strHost + copy.m_strPort + copy.m_strDatabase, "H1433D");
    EXPECT_STREQ(copy.m_strUser + copy.m_strPassword + copy.m_strMaxConnections, "upUNLIMITED");
    EXPECT_EQ(copy.m_pools.GetCount(), 0);
    EXPECT_STREQ(copy.m_strName, "copy");
    EXPECT_EQ(copy.GetState(), 0u);
}

} // namespace
