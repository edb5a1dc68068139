/*
 * Shares a set of attributes through the clipboard: the clipboard gets a record, while the
 * definition it names stays in this process in s_pHeld. A reader gets that pointer only when the
 * record now on the clipboard resolves to it, so whatever is copied later ends the use of the old
 * set. One definition is held at a time, and publishing another releases the former first.
 */
#include <bowrightgrids/attrclipboard.h>

#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/objclipboard.h>

#include <afx/clipboard.h>
#include <win/globalmem.h>

namespace bowright {

namespace {

// The temporary definition this process published last (owned here).
srvlink2::CRZBusObjDef* s_pHeld = nullptr;
int s_nCopiedColumn = -1;

// The clipboard's "CF_RZOBJ" record; false when there is none (the
// clipboard must be open).
bool ReadRecord(srvlink2::_S_CFRZObj& record)
{
    HANDLE hMem = GetClipboardData(ObjectClipboardFormat());
    if (hMem == nullptr)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(hMem));
    const bool ok = bytes != nullptr && record.Read(bytes, GlobalSize(hMem));
    GlobalUnlock(hMem);
    return ok;
}

// Whether the open clipboard's record names the definition held here.
bool RecordIsOurs()
{
    srvlink2::_S_CFRZObj record;
    return s_pHeld != nullptr && ReadRecord(record) && record.kind == kAttributeSetKind &&
           srvlink2::ClipboardTokens::Resolve(record) == s_pHeld;
}

} // namespace

UINT ObjectClipboardFormat()
{
    static const UINT format = RegisterClipboardFormat(srvlink2::kObjectClipboardFormat);
    return format;
}

void ReleaseClipboardObject()
{
    if (s_pHeld == nullptr)
        return;
    if (OpenClipboard(nullptr)) {
        if (RecordIsOurs())
            EmptyClipboard();
        CloseClipboard();
    }
    // The token goes before the object, so that no record can resolve to a deleted definition;
    // this runs even if the clipboard could not be opened.
    srvlink2::ClipboardTokens::Forget(s_pHeld);
    delete s_pHeld;
    s_pHeld = nullptr;
}

bool PublishAttributeSet(srvlink2::CRZBusObjDef* pDef, HWND hOwner)
{
    // Publishing the held definition again must not delete it, hence the comparison.
    if (s_pHeld != pDef)
        ReleaseClipboardObject();
    // Ownership passes here before anything can fail, so the caller must not delete pDef even
    // after a false return.
    s_pHeld = pDef;
    if (pDef == nullptr)
        return false;
    HGLOBAL hMem = pDef->PrepareClipboardData(kAttributeSetKind);
    if (hMem == nullptr)
        return false;
    if (!OpenClipboard(hOwner)) {
        GlobalFree(hMem);
        return false;
    }
    EmptyClipboard();
    // Windows takes over the memory only when SetClipboardData succeeds; otherwise it is still
    // freed here.
    const bool placed = SetClipboardData(ObjectClipboardFormat(), hMem) != nullptr;
    if (!placed)
        GlobalFree(hMem);
    CloseClipboard();
    return placed;
}

bool ClipboardHasObjectRecord()
{
    return IsClipboardFormatAvailable(ObjectClipboardFormat()) != FALSE;
}

bool ClipboardHasText()
{
    return IsClipboardFormatAvailable(CF_TEXT) != FALSE;
}

srvlink2::CRZBusObjDef* ClipboardAttributeSet(HWND hOwner)
{
    if (s_pHeld == nullptr || !OpenClipboard(hOwner))
        return nullptr;
    const bool ours = RecordIsOurs();
    CloseClipboard();
    return ours ? s_pHeld : nullptr;
}

srvlink2::CRZBusObjDef* HeldClipboardObject()
{
    return s_pHeld;
}

int GetCopiedColumn()
{
    return s_nCopiedColumn;
}

void SetCopiedColumn(int nColumn)
{
    s_nCopiedColumn = nColumn;
}

} // namespace bowright
