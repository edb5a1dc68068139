// QvPerfFlow and QvPerfUtil: elapsed clock ticks per named flow, read by
// the connector framework as one text. The flow table is shared and locked.
#pragma once

#include <adapterkit/countedstring.h>

#include <ctime>
#include <string>

class ADAPTERKIT_EXPORT QvPerfFlow {
public:
    static const char DEFAULT_SEPARATOR; // '~'
    static const int objectVersion;      // 1

    QvPerfFlow();
    void init(const char* name1, const char* name2); // sets the names, takes a new id
    void clear();                                    // names empty, new id, no start or stop, total and count 0
    int getID() const { return m_id; }
    // At most size - 1 characters of "<name1>~<name2>~<average>~"; the formatting result.
    int toString(char* buffer, int size) const;

    std::clock_t m_start = -1;
    std::clock_t m_stop = -1;
    long m_total = 0;
    int m_count = 0;
    String m_name1;
    String m_name2;

private:
    int m_id = 0;
};

class ADAPTERKIT_EXPORT QvPerfUtil {
public:
    static const int RESULT_UPDATE_FAIL;    // -1
    static const int RESULT_UPDATE_SUCCESS; // 0
    static const int RESULT_UPDATE_NEW;     // 1

    static QvPerfFlow* createPerfFlow();
    static QvPerfFlow* createPerfFlow(const char* name1, const char* name2);
    static void startTimer(QvPerfFlow* flow);
    static void stopTimer(QvPerfFlow* flow);
    static int update(QvPerfFlow* flow);
    // A new[] array of the table's flows (count set); the table is emptied, the flows live on.
    static QvPerfFlow** getAllFlows(int& count);
    static void setPerf(int level);
    static int getPerf();
    // "#~" followed by each flow's text and '#'; the table is emptied.
    static std::string perfMonitorText();
};
