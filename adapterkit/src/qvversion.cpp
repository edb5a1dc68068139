#include <adapterkit/qvversion.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {
int g_latest = 0;
std::mutex g_staticsMutex;
std::string g_delimiter = ".";
QvVersion g_latestVersion(g_latest, g_latest, g_latest);

// One buffer per thread: the text of the previous call on the same thread
// is overwritten, as callers expect, while threads never share a buffer.
thread_local char t_buffer[40];

// "%d.%d.%d" read as sscanf does (blanks, sign, digits, a literal '.'),
// with numbers beyond the int range clamped instead of left undefined.
void ScanVersion(const char* text, int parts[3])
{
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*p != '.')
                return;
            ++p;
        }
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(p, &end, 10);
        if (end == p)
            return;
        parts[i] = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
        p = end;
    }
}

// The difference of two parts, kept within the int range.
int Diff(int a, int b)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) - b, INT_MIN, INT_MAX));
}
} // namespace

QvVersion::QvVersion() : m_major(g_latest), m_minor(g_latest), m_point(g_latest) {}

QvVersion::QvVersion(int major, int minor, int point) : m_major(major), m_minor(minor), m_point(point) {}

QvVersion::QvVersion(const char* text) : QvVersion(g_latest, g_latest, g_latest)
{
    if (!text)
        return;
    int parts[3] = {g_latest, g_latest, g_latest};
    ScanVersion(text, parts);
    m_major = parts[0];
    m_minor = parts[1];
    m_point = parts[2];
}

const char* QvVersion::toString() const
{
    return toString(m_major, m_minor, m_point);
}

const char* QvVersion::toString(int major, int minor, int point)
{
    // Written by hand: formatting runs for every record of the string form.
    char* p = t_buffer;
    char* const end = t_buffer + sizeof t_buffer - 1;
    p = std::to_chars(p, end, major).ptr;
    *p++ = '.';
    p = std::to_chars(p, end, minor).ptr;
    *p++ = '.';
    p = std::to_chars(p, end, point).ptr;
    *p = '\0';
    return t_buffer;
}

int QvVersion::compareTo(const QvVersion& other) const
{
    if (m_major != other.m_major)
        return Diff(m_major, other.m_major);
    if (m_minor != other.m_minor)
        return Diff(m_minor, other.m_minor);
    return Diff(m_point, other.m_point);
}

int QvVersion::compareTo(const char* text) const
{
    return compareTo(QvVersion(text));
}

int QvVersion::getLATEST()
{
    return g_latest;
}

void QvVersion::setLATEST(int latest)
{
    g_latest = latest;
}

const char* QvVersion::getDELIMITER()
{
    std::lock_guard lock(g_staticsMutex);
    thread_local std::string copy;
    copy = g_delimiter;
    return copy.c_str();
}

void QvVersion::setDELIMITER(const char* delimiter)
{
    std::lock_guard lock(g_staticsMutex);
    g_delimiter = delimiter ? delimiter : "";
}

QvVersion QvVersion::getLATESTVERSION()
{
    std::lock_guard lock(g_staticsMutex);
    return g_latestVersion;
}

void QvVersion::setLATESTVERSION(const QvVersion& version)
{
    std::lock_guard lock(g_staticsMutex);
    g_latestVersion = version;
}

int QvVersion::compareMajor(const QvVersion& other) const
{
    return Diff(m_major, other.m_major);
}
int QvVersion::compareMajor(int major) const
{
    return Diff(m_major, major);
}
int QvVersion::compareMinor(const QvVersion& other) const
{
    return Diff(m_minor, other.m_minor);
}
int QvVersion::compareMinor(int minor) const
{
    return Diff(m_minor, minor);
}
int QvVersion::comparePoint(const QvVersion& other) const
{
    return Diff(m_point, other.m_point);
}
int QvVersion::comparePoint(int point) const
{
    return Diff(m_point, point);
}
