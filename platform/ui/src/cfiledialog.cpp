/*
 * Asks for files to open or save through Qt's own file dialog, or through a script when
 * CModalScript is active, and reports the answer in an OPENFILENAME. DoModal turns m_ofn's
 * NUL-separated filter into Qt's form and passes each choice to Accept, which completes the names,
 * checks them and writes the path buffer; a FALSE from Accept asks again. The path getters read
 * that buffer back, so they reflect whatever m_ofn holds at the time. A per-thread error code
 * tells a plain cancel from a failure, and the last folder used is shared by the dialogs of the
 * process.
 */
#include <afx/cfiledialog.h>

#include <afx/afxres.h>
#include <afx/cmodalscript.h>
#include <afx/cwinapp.h>

#include "qtconv_p.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// The detail view's size, type and date columns as wide as what they show
// (else the dates are cut short), each time a folder's files have been read, and the
// dialog widened to show them beside the names, within the screen.
void FitDetailColumns(QFileDialog& dialog)
{
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (tree == nullptr || model == nullptr)
        return;
    QPointer<QTreeView> guard(tree);
    // Column 0, the names, is left as it is. If the columns add up to 700 pixels and the view
    // shows 520, 180 are missing and a 640 wide dialog grows to 820, or to the screen's available
    // width if that is less.
    const auto fit = [guard, &dialog] {
        if (guard.isNull())
            return;
        QHeaderView* header = guard->header();
        for (int column = 1; column < header->count(); ++column)
            if (!header->isSectionHidden(column))
                guard->resizeColumnToContents(column);
        const int missing = header->length() - guard->viewport()->width();
        if (missing <= 0)
            return;
        int width = dialog.width() + missing;
        if (const QScreen* screen = dialog.screen())
            width = std::min(width, screen->availableGeometry().width());
        dialog.resize(width, dialog.height());
    };
    // The zero timer puts the measuring off until control is back in the event loop, after the
    // signal's other direct receivers have handled the load. The tree is the context of both
    // connection and timer, so neither fires once it is gone; as it is a child of the dialog, the
    // captured dialog reference is not used after the dialog ends.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree,
                     [tree, fit](const QString&) { QTimer::singleShot(0, tree, fit); });
}

// Cleared at the start of DoModal, set where the dialog fails for a reason other than the person's
// cancel, and read by CommDlgExtendedError. Being per thread, it keeps dialogs on different
// threads from overwriting each other's code.
thread_local DWORD g_lastError = 0;

// The folder the program's file dialogs last took a file from: kept for the
// process and, where the program has a registry key, in its settings, so
// that its next run starts there as well.
constexpr const char* kFolderSection = "File Dialogs";
constexpr const char* kFolderEntry = "Last Folder";

QString& LastFolderKept()
{
    static QString s_folder;
    return s_folder;
}

QString LastFolder()
{
    QString& kept = LastFolderKept();
    // The settings are read only while nothing is kept, so a folder used in this run wins over the
    // stored one.
    if (kept.isEmpty()) {
        if (CWinApp* app = AfxGetApp(); app && app->m_pszRegistryKey)
            kept = afxui::QText(app->GetProfileString(kFolderSection, kFolderEntry));
    }
    return kept;
}

void KeepLastFolder(const CString& path)
{
    const QString folder = QFileInfo(afxui::QText(path)).absolutePath();
    if (folder.isEmpty() || folder == LastFolderKept())
        return;
    LastFolderKept() = folder;
    if (CWinApp* app = AfxGetApp(); app && app->m_pszRegistryKey)
        app->WriteProfileString(kFolderSection, kFolderEntry, afxui::CText(folder));
}

// Where a dialog starts: the folder the program names, else the folder of
// the file name it starts with, else the folder last used, else the
// current folder.
QString StartFolder(const OPENFILENAME& ofn)
{
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir)
        return QString::fromUtf8(ofn.lpstrInitialDir);
    const QString initial = ofn.lpstrFile ? QString::fromUtf8(ofn.lpstrFile) : QString();
    if (!initial.isEmpty() && QDir::isAbsolutePath(initial)) {
        const QFileInfo info(initial);
        return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    }
    const QString last = LastFolder();
    // The remembered folder may have been deleted since, in this run or an earlier one, so it has
    // to exist to be used.
    if (!last.isEmpty() && QDir(last).exists())
        return last;
    return QDir::currentPath();
}

// The strings of a NUL-separated list ended by an empty string.
std::vector<CString> SplitDoubleNul(LPCTSTR p, std::size_t limit = 1u << 20)
{
    std::vector<CString> out;
    if (!p)
        return out;
    // The limit bounds the scan of a list whose closing empty string is absent. "Text\0*.txt\0\0"
    // gives "Text" and "*.txt": each step skips a string and its NUL, and the second NUL in a row
    // ends the loop.
    const char* end = p + limit;
    while (p < end && *p) {
        const std::size_t n = strnlen(p, static_cast<std::size_t>(end - p));
        out.emplace_back(p, static_cast<int>(n));
        p += n + 1;
    }
    return out;
}

// Pairs of description and patterns from "desc|pat;pat|...||".
std::vector<std::pair<CString, CString>> FilterPairs(LPCTSTR lpszFilter)
{
    std::vector<std::pair<CString, CString>> pairs;
    if (!lpszFilter)
        return pairs;
    const QStringList parts = QString::fromUtf8(lpszFilter).split(QLatin1Char('|'));
    // "Text|*.txt|All|*.*||" splits into six parts: two pairs, then a pair of empty strings that
    // ends the list. A last description without patterns is dropped by the i + 1 test.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        pairs.emplace_back(afxui::CText(parts[i]), afxui::CText(parts[i + 1]));
    }
    return pairs;
}

// "*.*" matches every file, as on the desktop the programs came from.
QStringList PatternList(const CString& patterns)
{
    QStringList out;
    for (QString p : afxui::QText(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        out << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    return out;
}

QString FileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void CopyOut(char* buffer, DWORD size, const QByteArray& bytes)
{
    // A size of 0 must stop here, since size - 1 is unsigned and would wrap. Longer text is cut so
    // that the terminator always fits.
    if (!buffer || size == 0)
        return;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), size - 1);
    std::memcpy(buffer, bytes.constData(), n);
    buffer[n] = '\0';
}

} // namespace

DWORD CommDlgExtendedError()
{
    return g_lastError;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd),
      m_bOpenFileDialog(bOpenFileDialog)
{
    // The buffer pointers in m_ofn lead into this object's own arrays, so results land there
    // unless the caller sets other buffers. lpszDefExt is kept as a pointer, not copied: its
    // string must last as long as the dialog uses it.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = _MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    if (lpszFileName)
        CopyOut(m_szFileName, _MAX_PATH, QByteArray(lpszFileName));
    if (lpszFilter) {
        // Kept in this class's form; m_ofn carries the NUL-separated one.
        m_strFilter = lpszFilter;
        std::vector<char> nul(lpszFilter, lpszFilter + std::strlen(lpszFilter));
        nul.insert(nul.end(), 2, '\0'); // ended by an empty string even without a final "||"
        for (char& c : nul)
            if (c == '|')
                c = '\0';
        m_nulFilter = std::move(nul);
        m_ofn.lpstrFilter = m_nulFilter.data();
    }
}

CFileDialog::~CFileDialog() = default;

// Builds one Qt filter per pair in the same order, so position + 1 is the filter index DoModal
// relies on. "Text" with "*.txt" becomes "Text (*.txt)"; "All (*.*)" with "*.*" becomes "All (*)"
// because the patterns shown match the real ones; "Files (old)" with "*.txt" becomes "Files (old)
// (*.txt)".
std::vector<CString> CFileDialog::QtNameFilters(LPCTSTR lpszFilter)
{
    std::vector<CString> out;
    static const QRegularExpression trailing(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    for (const auto& [desc, patterns] : FilterPairs(lpszFilter)) {
        const QStringList list = PatternList(patterns);
        QString d = afxui::QText(desc).trimmed();
        // A description that already ends with its patterns keeps its text.
        const QRegularExpressionMatch m = trailing.match(d);
        if (m.hasMatch()) {
            QStringList shown;
            for (QString p : m.captured(1).split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
                shown << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
            if (shown == list) {
                out.push_back(afxui::CText(d.left(m.capturedStart()).trimmed() + QStringLiteral(" (") +
                                           list.join(QLatin1Char(' ')) + QLatin1Char(')')));
                continue;
            }
        }
        out.push_back(afxui::CText(d + QStringLiteral(" (") + list.join(QLatin1Char(' ')) + QLatin1Char(')')));
    }
    return out;
}

std::vector<CString> CFileDialog::FilterPatterns(int nFilterIndex) const
{
    // Read from m_ofn, which a caller may have replaced after construction.
    const std::vector<CString> strings = SplitDoubleNul(m_ofn.lpstrFilter);
    // Filter indexes start at 1 and strings come in pairs: index 2 gives (2 - 1) * 2 + 1 = 3, the
    // second pair's patterns. An index below 1 counts as 1, and one past the end gives an empty
    // list.
    const std::size_t i = static_cast<std::size_t>(std::max(nFilterIndex, 1) - 1) * 2 + 1;
    std::vector<CString> out;
    if (i < strings.size())
        for (const QString& p : PatternList(strings[i]))
            out.push_back(afxui::CText(p));
    return out;
}

// The returned path may differ from the typed one: "notes." becomes "notes", "a.txt" stays, and
// "notes" can get an extension only if lpstrDefExt is set.
CString CFileDialog::ApplyDefaultExtension(const CString& path, int nFilterIndex) const
{
    QString p = afxui::QText(path);
    const QString name = FileNamePart(p);
    if (name.endsWith(QLatin1Char('.'))) // "name." means no extension at all
        return afxui::CText(p.left(p.size() - 1));
    // A dot in first place does not count: ".profile" is treated as a name without an extension.
    if (name.lastIndexOf(QLatin1Char('.')) > 0 || !m_ofn.lpstrDefExt)
        return path;
    // An open question takes a file that exists as typed.
    if (m_bOpenFileDialog && QFileInfo(p).isFile())
        return path;
    // The chosen filter's extension when it names one, else the default extension.
    QString ext;
    const std::vector<CString> patterns = FilterPatterns(nFilterIndex);
    if (!patterns.empty()) {
        const QString first = afxui::QText(patterns.front());
        // "*.txt;*.log" gives "txt" from its first pattern. "*" or "*.tx?" names no single
        // extension, so the default one is used.
        if (first.startsWith(QLatin1String("*.")) &&
            !first.mid(2).contains(QRegularExpression(QStringLiteral("[*?\\[]"))))
            ext = first.mid(2);
    }
    if (ext.isEmpty())
        ext = QString::fromUtf8(m_ofn.lpstrDefExt);
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return ext.isEmpty() ? path : afxui::CText(p + QLatin1Char('.') + ext);
}

// Returns FALSE to have the person asked again and TRUE to end the dialog, which is not the same
// as success: a buffer that is too small also ends it, with g_lastError set. Each name is first
// made absolute and given its extension, so that the checks, questions and results all concern the
// final path. An empty list is refused.
BOOL CFileDialog::Accept(std::vector<CString> files, int nFilterIndex)
{
    const HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    const QString base = StartFolder(m_ofn);
    const char* caption = m_bOpenFileDialog ? "Open" : "Save As";
    for (CString& f : files) {
        QString p = afxui::QText(f);
        if (QDir::isRelativePath(p))
            p = QDir(base).filePath(p);
        f = ApplyDefaultExtension(afxui::CText(QDir::cleanPath(p)), nFilterIndex);
        const QFileInfo info(afxui::QText(f));
        const CString shown = f;
        if ((m_ofn.Flags & OFN_PATHMUSTEXIST) || !m_bOpenFileDialog) {
            if (!info.dir().exists()) {
                ::MessageBox(owner, shown + "\nPath does not exist.\nCheck the path and try again.", caption,
                             MB_OK | MB_ICONWARNING);
                return FALSE;
            }
        }
        if (m_bOpenFileDialog && !info.exists()) {
            // OFN_CREATEPROMPT is tested first, so with both flags set the person is offered a new
            // file instead of a refusal. Without either flag a missing file passes this check.
            if (m_ofn.Flags & OFN_CREATEPROMPT) {
                if (::MessageBox(owner, shown + "\nThis file does not exist.\nDo you want to create it?", caption,
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return FALSE;
            } else if (m_ofn.Flags & OFN_FILEMUSTEXIST) {
                ::MessageBox(owner, shown + "\nFile not found.\nCheck the file name and try again.", caption,
                             MB_OK | MB_ICONWARNING);
                return FALSE;
            }
        }
        if (!m_bOpenFileDialog && info.exists()) {
            if (info.isDir())
                return FALSE;
            if ((m_ofn.Flags & OFN_OVERWRITEPROMPT) &&
                ::MessageBox(owner, shown + " already exists.\nDo you want to replace it?", "Confirm Save As",
                             MB_YESNO | MB_ICONWARNING) != IDYES)
                return FALSE;
        }
    }
    if (files.empty())
        return FALSE;

    // One file: its full path. Several: the folder, then each name, NUL-separated.
    QByteArray out;
    // "/d/a.txt" alone is stored as "/d/a.txt\0\0"; together with "/d/b.txt" it becomes
    // "/d\0a.txt\0b.txt\0\0". The folder is taken from the first file, so the files must all come
    // from one folder.
    if (files.size() == 1) {
        out = afxui::QText(files.front()).toUtf8();
        out.append('\0');
    } else {
        out = QFileInfo(afxui::QText(files.front())).absolutePath().toUtf8();
        out.append('\0');
        for (const CString& f : files) {
            out.append(FileNamePart(afxui::QText(f)).toUtf8());
            out.append('\0');
        }
    }
    out.append('\0');
    if (!m_ofn.lpstrFile || static_cast<DWORD>(out.size()) > m_ofn.nMaxFile) {
        // The buffer's first two bytes give the size needed, as the desktop's dialog does.
        if (m_ofn.lpstrFile && m_ofn.nMaxFile >= 2) {
            // The size is capped at what two bytes hold and stored low byte first: 300 is 0x012C
            // and becomes 0x2C, 0x01.
            const auto needed = static_cast<unsigned>(std::min<qsizetype>(out.size(), 0xFFFF));
            m_ofn.lpstrFile[0] = static_cast<char>(needed & 0xFF);
            m_ofn.lpstrFile[1] = static_cast<char>(needed >> 8);
        }
        g_lastError = FNERR_BUFFERTOOSMALL;
        return TRUE; // ends the dialog, which then reports the cancel
    }
    std::memcpy(m_ofn.lpstrFile, out.constData(), static_cast<std::size_t>(out.size()));
    const QString first = afxui::QText(files.front());
    const QString name = FileNamePart(first);
    // Offsets count UTF-8 bytes, like the buffer. For "/d/a.txt" that is 8 - 5 = 3, and the
    // extension starts at 3 + 2 = 5; with several files the first name follows the folder "/d" and
    // its NUL, again at 3.
    m_ofn.nFileOffset = static_cast<WORD>(files.size() == 1 ? first.toUtf8().size() - name.toUtf8().size()
                                                            : QFileInfo(first).absolutePath().toUtf8().size() + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    m_ofn.nFileExtension =
        files.size() == 1 && dot > 0 ? static_cast<WORD>(m_ofn.nFileOffset + name.left(dot + 1).toUtf8().size()) : 0;
    CopyOut(m_ofn.lpstrFileTitle, m_ofn.nMaxFileTitle, name.toUtf8());
    m_ofn.nFilterIndex = static_cast<DWORD>(std::max(nFilterIndex, 1));
    // Set when the extension chosen is not the default one.
    QString def = m_ofn.lpstrDefExt ? QString::fromUtf8(m_ofn.lpstrDefExt) : QString();
    while (def.startsWith(QLatin1Char('.')))
        def.remove(0, 1);
    const QString ext = dot > 0 ? name.mid(dot + 1) : QString();
    // The comparison ignores case and the default's leading dots, so "a.TXT" with ".txt" is no
    // difference. The flag is also cleared, since an earlier refused answer may have set it.
    if (m_ofn.lpstrDefExt && ext.compare(def, Qt::CaseInsensitive) != 0)
        m_ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    else
        m_ofn.Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
    // The program may still refuse the name: the person is asked again.
    return OnFileNameOK() ? FALSE : TRUE;
}

void CFileDialog::OnTypeChange() {}

BOOL CFileDialog::OnFileNameOK()
{
    return FALSE;
}

CString CFileDialog::GetTypedFileName() const
{
    // While the Qt dialog is asking, the name box is looked up by the object name Qt gives it;
    // otherwise, as during a scripted question, the stored name is returned.
    if (m_pAsking != nullptr)
        if (auto* edit = m_pAsking->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            return afxui::CText(edit->text());
    return m_strTypedName;
}

void CFileDialog::SetTypedFileName(const CString& strName)
{
    m_strTypedName = strName;
    if (m_pAsking != nullptr)
        if (auto* edit = m_pAsking->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(afxui::QText(strName));
}

void CFileDialog::EnableAcceptButton(BOOL bEnable)
{
    if (m_pAsking == nullptr)
        return;
    if (auto* box = m_pAsking->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->setEnabled(bEnable != FALSE);
}

INT_PTR CFileDialog::DoModal()
{
    g_lastError = 0;
    const bool multi = m_bOpenFileDialog && (m_ofn.Flags & OFN_ALLOWMULTISELECT);
    const QString title = m_ofn.lpstrTitle ? QString::fromUtf8(m_ofn.lpstrTitle)
                                           : QString::fromLatin1(m_bOpenFileDialog ? "Open" : "Save As");
    std::vector<CString> filters;
    {
        // The filter as m_ofn holds it, back in this class's form.
        CString joined;
        for (const CString& s : SplitDoubleNul(m_ofn.lpstrFilter))
            joined += s + "|";
        filters = QtNameFilters(joined);
    }
    const int startIndex = static_cast<int>(std::max<DWORD>(m_ofn.nFilterIndex, 1));
    const CString initial = m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString();
    const QString folder = StartFolder(m_ofn);
    // Accept returns TRUE even when the buffer was too small, so a set error code still turns into
    // IDCANCEL here. The remembered folder is updated only on success.
    const auto finish = [this](BOOL ok) -> INT_PTR {
        if (!ok || g_lastError != 0)
            return IDCANCEL;
        if (const POSITION pos = GetStartPosition(); pos != nullptr) {
            POSITION next = pos;
            KeepLastFolder(GetNextPathName(next));
        }
        return IDOK;
    };

    // A custom template that cannot be found fails the dialog, as the
    // desktop's does, rather than asking without the program's controls.
    const bool withTemplate = (m_ofn.Flags & OFN_ENABLETEMPLATE) != 0;
    const auto templateId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(m_ofn.lpTemplateName));
    // A template given by name instead of a numeric id fails as well. The test comes before any
    // question is asked, a scripted one included.
    if (withTemplate && (m_ofn.lpTemplateName == nullptr || !IS_INTRESOURCE(m_ofn.lpTemplateName) ||
                         AfxFindResource(AfxGetResourceHandle(), RT_DIALOG, templateId) == nullptr)) {
        g_lastError = CDERR_FINDRESFAILURE;
        return IDCANCEL;
    }

    // Set before any question, so that OnTypeChange is called for a change away from the starting
    // filter and not for the starting one itself.
    m_nCurrentFilter = startIndex;
    m_strTypedName = initial;
    if (CModalScript::IsActive()) {
        // Each refused answer sends the person back to the dialog: the next answer.
        for (;;) {
            CModalScript::FileQuestion question{
                m_bOpenFileDialog != FALSE, afxui::CText(title), initial, filters, startIndex, false,
                afxui::CText(folder)};
            std::vector<CString> files;
            int index = 0;
            if (!CModalScript::OnFileQuestion(question, files, index))
                return IDCANCEL;
            if (!multi && files.size() > 1)
                files.resize(1);
            if (index > 0 && index != m_nCurrentFilter) {
                m_nCurrentFilter = index;
                OnTypeChange();
            }
            if (!files.empty())
                m_strTypedName = afxui::CText(FileNamePart(afxui::QText(files.front())));
            if (Accept(std::move(files), index > 0 ? index : startIndex))
                return finish(TRUE);
        }
    }

    QWidget* parent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
    QFileDialog dialog(parent, title);
    // GetTypedFileName, EnableAcceptButton, FitDetailColumns and the template all reach into the
    // dialog's Qt child widgets, which a native dialog would not offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked by Accept, in the layer's words
    dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(multi ? QFileDialog::ExistingFiles
                             : (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                                       : QFileDialog::AnyFile));
    QStringList qtFilters;
    for (const CString& f : filters)
        qtFilters << afxui::QText(f);
    if (!qtFilters.isEmpty()) {
        dialog.setNameFilters(qtFilters);
        dialog.selectNameFilter(qtFilters.value(startIndex - 1, qtFilters.front()));
    }
    dialog.setDirectory(folder);
    if (!initial.IsEmpty())
        dialog.selectFile(afxui::QText(initial));
    // Asking from here on: the template's initialisation may already set
    // the name box and the button.
    m_pAsking = &dialog;
    // Locals are destroyed in reverse order: first the template window goes, then this pointer is
    // cleared, then the dialog ends. So the template's closing code still finds the dialog, and
    // m_pAsking does not outlive what it points to.
    struct AskingEnds {
        QFileDialog*& asking;
        ~AskingEnds() { asking = nullptr; }
    } askingEnds{m_pAsking};
    // The template's window lives inside the Qt dialog while it asks and
    // goes before it (the guard is destroyed first).
    struct TemplateWindow {
        CFileDialog* self;
        ~TemplateWindow()
        {
            if (self->GetSafeHwnd() != nullptr)
                self->DestroyWindow();
        }
    } templateWindow{this};
    if (withTemplate) {
        // Accept uses m_pParentWnd as the owner of its messages, so the program's own parent has
        // to be put back after Create, even when that failed.
        CWnd* const owner = m_pParentWnd; // Create takes the Qt dialog as the parent
        const BOOL created = Create(templateId, CWnd::FromWidget(&dialog));
        m_pParentWnd = owner;
        if (!created || GetWidget() == nullptr) {
            g_lastError = CDERR_FINDRESFAILURE;
            return IDCANCEL;
        }
        // Its controls are placed by the template, not by a layout: the
        // template's size is the least the layout may give it.
        GetWidget()->setMinimumSize(GetWidget()->size());
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(GetWidget(), grid->rowCount(), 0, 1, grid->columnCount());
        GetWidget()->show();
    }
    FitDetailColumns(dialog);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [this, &qtFilters](const QString& filter) {
        const int index = static_cast<int>(qtFilters.indexOf(filter)) + 1;
        if (index > 0 && index != m_nCurrentFilter) {
            m_nCurrentFilter = index;
            OnTypeChange();
        }
    });
    // Bounded by the person: each refused choice shows the dialog again.
    while (dialog.exec() == QDialog::Accepted) {
        std::vector<CString> files;
        for (const QString& f : dialog.selectedFiles())
            files.push_back(afxui::CText(f));
        const int index = static_cast<int>(qtFilters.indexOf(dialog.selectedNameFilter())) + 1;
        m_nCurrentFilter = index > 0 ? index : startIndex;
        if (Accept(std::move(files), index > 0 ? index : startIndex))
            return finish(TRUE);
    }
    return IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    // With OFN_ALLOWMULTISELECT the buffer may start with the folder alone, so the first full path
    // has to be put together by GetNextPathName.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.lpstrFile) {
        POSITION pos = GetStartPosition();
        return pos ? GetNextPathName(pos) : CString();
    }
    return m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString();
}

CString CFileDialog::GetFileName() const
{
    return afxui::CText(FileNamePart(afxui::QText(GetPathName())));
}

CString CFileDialog::GetFileExt() const
{
    const QString name = afxui::QText(GetFileName());
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // ".profile" has its only dot at 0 and yields no extension; "a.tar.gz" yields "gz", and
    // GetFileTitle gives "a.tar" for it.
    return dot > 0 ? afxui::CText(name.mid(dot + 1)) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    const QString name = afxui::QText(GetFileName());
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? afxui::CText(name.left(dot)) : afxui::CText(name);
}

CString CFileDialog::GetFolderPath() const
{
    const QString path = afxui::QText(GetPathName());
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // A file in the root, "/a.txt", has its slash at 0 and gives "/"; a path without a slash gives
    // an empty string.
    return slash > 0 ? afxui::CText(path.left(slash)) : (slash == 0 ? CString("/") : CString());
}

BOOL CFileDialog::GetReadOnlyPref() const
{
    return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE;
}

POSITION CFileDialog::GetStartPosition() const
{
    // The position is a plain pointer into lpstrFile, so it holds only until that buffer is
    // replaced or rewritten. An empty buffer gives null.
    return m_ofn.lpstrFile && *m_ofn.lpstrFile ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const char* p = reinterpret_cast<const char*>(pos);
    const char* begin = m_ofn.lpstrFile;
    const char* end = begin ? begin + m_ofn.nMaxFile : nullptr;
    if (!p || !begin || p < begin || p >= end) {
        pos = nullptr;
        return CString();
    }
    const std::size_t folderLen = strnlen(begin, m_ofn.nMaxFile);
    const char* second = begin + folderLen + 1;
    // One file: the buffer holds its full path alone.
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || second >= end || *second == '\0') {
        pos = nullptr;
        return CString(begin, static_cast<int>(folderLen));
    }
    // For "/d\0a.txt\0b.txt\0\0" the starting position is the folder, so the first call skips to
    // "a.txt", returns "/d/a.txt" and leaves pos on "b.txt". The second call returns "/d/b.txt"
    // and finds an empty string next, which sets pos to null and ends the walk.
    if (p == begin)
        p = second;
    const std::size_t n = strnlen(p, static_cast<std::size_t>(end - p));
    const char* next = p + n + 1;
    pos = next < end && *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
    CString folder(begin, static_cast<int>(folderLen));
    if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] != '/')
        folder += "/";
    return folder + CString(p, static_cast<int>(n));
}
