// QvVersion: a three-part version major.minor.point, text form "%d.%d.%d".
#pragma once

#include <adapterkit/adapterkit_export.h>

class ADAPTERKIT_EXPORT QvVersion {
public:
    QvVersion();
    QvVersion(int major, int minor, int point);
    explicit QvVersion(const char* text); // parts the text lacks are LATEST (0)

    // The text lives in a per-thread buffer that the next call overwrites.
    const char* toString() const;
    static const char* toString(int major, int minor, int point);

    int compareTo(const QvVersion& other) const;
    int compareTo(const char* text) const;
    int compareMajor(const QvVersion& other) const;
    int compareMajor(int major) const;
    int compareMinor(const QvVersion& other) const;
    int compareMinor(int minor) const;
    int comparePoint(const QvVersion& other) const;
    int comparePoint(int point) const;

    int hashCode() const { return -1; }
    static int hashCode(const char*) { return -1; }
    static int hashCode(int, int, int) { return -1; }

    int getMajorVer() const { return m_major; }
    int getMinorVer() const { return m_minor; }
    int getPointVer() const { return m_point; }
    void setMajorVer(int v) { m_major = v; }
    void setMinorVer(int v) { m_minor = v; }
    void setPointVer(int v) { m_point = v; }

    static int getLATEST();
    static void setLATEST(int latest);
    static const char* getDELIMITER();
    static void setDELIMITER(const char* delimiter);
    static QvVersion getLATESTVERSION();
    static void setLATESTVERSION(const QvVersion& version);

private:
    int m_major;
    int m_minor;
    int m_point;
};
