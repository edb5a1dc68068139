// What the print tests read back from the PDF files they print to, through
// the poppler tools (pdfinfo, pdftotext, pdftoppm, pdffonts), each run
// bounded in time.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// A tool's standard output; empty when it did not end within the limit.
inline QString ToolOutput(const QString& tool, const QStringList& args, int nLimitMs = 20000)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(nLimitMs))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The file's page count (pdfinfo); -1 when it gives none.
inline int PdfPageCount(const QString& pdf)
{
    for (const QString& line : ToolOutput("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The text of one page (the first is 1).
inline QString PdfPageText(const QString& pdf, int nPage)
{
    const QString page = QString::number(nPage);
    return ToolOutput("pdftotext", {"-f", page, "-l", page, pdf, "-"});
}

} // namespace testsupport
