// The canvas of a fragment frame as a person uses it, against the stand-in
// console's block library: a block dragged from the Library pane gets its
// parameter controls, an output dropped onto an input links them in the
// saved code unit, zooming leaves what is saved alone, the status bar
// refuses zooms out of range, copy and paste give new ids at the cursor,
// Delete inside an in-place edit edits the text, a drop that does not parse
// is refused, the frame relays its panes' notices, the debug commands show
// their displays, a selection dragged to another canvas is copied with new
// ids, and Enter and Escape work the in-place edits.
#include "canvastest_p.h"

#include <blockwright/cactivityctrlbar.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/ccanvasedit.h>
#include <blockwright/cctrlconstant.h>
#include <blockwright/cctrlparam.h>
#include <blockwright/cctrltextnote.h>
#include <blockwright/cactivitystatusbar.h>
#include <blockwright/ccontentwnd.h>
#include <blockwright/cdlgzoomto.h>
#include <blockwright/cgraphicalctrl.h>
#include <blockwright/clibrarywnd.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cpropertieswnd.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/debugdisplay.h>
#include <blockwright/dragpayload.h>
#include <blockwright/objecttypes.h>

#include <afx/cdragscript.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "../../res/blockwrightres.h"
#include "../../res/editorcanvasres.h"
#include "../../res/editorpanesres.h"

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace blockwright;
using blockwrighttest::CanvasTest;
using blockwrighttest::OnPrivateXServer;
using blockwrighttest::RunOnPrivateXServer;
using blockwrighttest::Settle;
using blockwrighttest::StateOf;

// The ids of the objects in a saved code unit.
std::set<std::string> IdsOf(const std::string& xml)
{
    std::set<std::string> ids;
    const std::regex id("snp:id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1].str());
    return ids;
}

TEST_F(CanvasTest, ABlockDraggedFromTheLibraryGetsItsParameterControls)
{
    ASSERT_TRUE(Open("<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
    CLibraryWnd* pLibrary = m_pFrame->GetLibraryWnd();
    ASSERT_NE(pLibrary, nullptr);
    const HTREEITEM hPlus = LibraryItem({"General", "Math", "Plus"});
    ASSERT_NE(hPlus, nullptr);

    CDragScript drags;
    drags.NextDrag().Over(m_pCanvas, CPoint(60, 40)).Over(m_pCanvas, CPoint(100, 80)).Drop();
    DragLibraryItem(hPlus);
    ASSERT_EQ(drags.GetDrags().size(), 1u);
    EXPECT_EQ(drags.GetDrags()[0].result, DROPEFFECT_COPY);

    CObjFunc* pCall = OnlyCall();
    ASSERT_NE(pCall, nullptr);
    EXPECT_EQ(pCall->GetPath(), CString("General/Math/Plus"));
    EXPECT_EQ(pCall->GetRect().left, 100);
    EXPECT_EQ(pCall->GetRect().top, 80);
    CGraphicalCtrl* pCtrl = m_pCanvas->FindCtrl(pCall->GetId());
    ASSERT_NE(pCtrl, nullptr);
    EXPECT_EQ(pCtrl->GetKind(), OBJ_FUNC);
    // Every parameter shown on the block has a control of its own, in the view's map.
    CObjParams inputs, outputs;
    pCall->GetInputParams(inputs);
    pCall->GetOutputParams(outputs);
    ASSERT_GE(inputs.GetSize(), 2);
    ASSERT_GE(outputs.GetSize(), 1);
    for (CObjParams* pList : {&inputs, &outputs})
        for (INT_PTR i = 0; i < pList->GetSize(); ++i) {
            CGraphicalCtrl* pParam = m_pCanvas->FindCtrl((*pList)[i]->GetId());
            ASSERT_NE(pParam, nullptr) << (*pList)[i]->GetName().GetString();
            EXPECT_EQ(pParam->GetKind(), OBJ_PARAM);
            EXPECT_TRUE(pParam->IsWindowVisible());
        }
    EXPECT_TRUE(m_pDoc->IsModified());
    Picture("canvas-dropped-block");
}

TEST_F(CanvasTest, AnOutputDroppedOntoAnInputLinksThemInTheSavedCodeUnit)
{
    ASSERT_TRUE(Open("<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
    CObjFunc* pFirst = static_cast<CObjFunc*>(m_pCanvas->NewBlockAt("General/Math/Plus", POINT{20, 20}));
    CObjFunc* pSecond = static_cast<CObjFunc*>(m_pCanvas->NewBlockAt("General/Math/Plus", POINT{260, 120}));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    CObjParams outputs, inputs;
    pFirst->GetOutputParams(outputs);
    pSecond->GetInputParams(inputs);
    ASSERT_GE(outputs.GetSize(), 1);
    ASSERT_GE(inputs.GetSize(), 1);
    CGraphicalCtrl* pOut = m_pCanvas->FindCtrl(outputs[0]->GetId());
    CGraphicalCtrl* pIn = m_pCanvas->FindCtrl(inputs[0]->GetId());
    ASSERT_NE(pOut, nullptr);
    ASSERT_NE(pIn, nullptr);

    // The input, dropped on, asks the canvas for the link.
    const CString from = outputs[0]->GetId(), to = inputs[0]->GetId();
    EXPECT_EQ(m_pCanvas->SendMessage(WM_AE_LINKDRAGOVER, reinterpret_cast<WPARAM>(from.GetString()),
                                     reinterpret_cast<LPARAM>(to.GetString())),
              1);
    EXPECT_NE(m_pCanvas->SendMessage(WM_AE_LINKDROP, reinterpret_cast<WPARAM>(from.GetString()),
                                     reinterpret_cast<LPARAM>(to.GetString())),
              0);

    const std::string xml = Saved();
    const std::string ref = "snp:ref-var=\"" + std::string(outputs[0]->GetId().GetString()) + "\"";
    EXPECT_NE(xml.find(ref), std::string::npos) << xml;
    // The link has a control between the two.
    int nLinks = 0;
    const CActivityObjects& objects = m_pDoc->GetRootCodeUnit()->GetObjects();
    for (INT_PTR i = 0; i < objects.GetSize(); ++i)
        if (objects[i]->GetObjType() == OBJ_LINK) {
            ++nLinks;
            CGraphicalCtrl* pLink = m_pCanvas->FindCtrl(objects[i]->GetId());
            ASSERT_NE(pLink, nullptr);
            EXPECT_EQ(pLink->GetKind(), OBJ_LINK);
        }
    EXPECT_EQ(nLinks, 1);
    Picture("canvas-linked");
}

// The whole gesture: the left button pressed on an output and moved starts
// the link drag, the drag runs over the canvas onto a control and drops. An
// input takes it (the link is in the saved code unit and in the input's
// record); any other control, or the bare canvas, shows no drop effect and
// nothing is linked.
TEST_F(CanvasTest, DraggingAnOutputWithTheMouseLinksItOnlyToAnInput)
{
    ASSERT_TRUE(Open("<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
    auto* pFirst = static_cast<CObjFunc*>(m_pCanvas->NewBlockAt("General/Math/Plus", POINT{20, 20}));
    auto* pSecond = static_cast<CObjFunc*>(m_pCanvas->NewBlockAt("General/Math/Plus", POINT{260, 160}));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    CObjParams outputs, inputs, secondOutputs;
    pFirst->GetOutputParams(outputs);
    pSecond->GetInputParams(inputs);
    pSecond->GetOutputParams(secondOutputs);
    ASSERT_GE(outputs.GetSize(), 1);
    ASSERT_GE(inputs.GetSize(), 1);
    ASSERT_GE(secondOutputs.GetSize(), 1);
    auto* pOut = dynamic_cast<CCtrlParamOut*>(m_pCanvas->FindCtrl(outputs[0]->GetId()));
    auto* pIn = dynamic_cast<CCtrlParamIn*>(m_pCanvas->FindCtrl(inputs[0]->GetId()));
    CGraphicalCtrl* pOtherOut = m_pCanvas->FindCtrl(secondOutputs[0]->GetId());
    ASSERT_TRUE(pOut != nullptr && pIn != nullptr && pOtherOut != nullptr);
    const std::string ref = "snp:ref-var=\"" + std::string(outputs[0]->GetId().GetString()) + "\"";

    // The points on the canvas: the controls are items of it.
    struct Case {
        const char* pszWhat;
        CGraphicalCtrl* pTarget; // null: the canvas itself
        CPoint point;
        DROPEFFECT effect;
        bool bLinked;
    } cases[] = {
        {"onto the canvas: refused", nullptr, CPoint(200, 400), DROPEFFECT_NONE, false},
        {"onto another output: refused", pOtherOut, CPoint(4, 8), DROPEFFECT_NONE, false},
        {"onto an input: linked", pIn, CPoint(4, 8), DROPEFFECT_COPY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CPoint at = c.point;
        if (c.pTarget != nullptr) {
            c.pTarget->ClientToScreen(&at);
            m_pCanvas->ScreenToClient(&at);
        }
        CDragScript drags;
        drags.NextDrag().Over(m_pCanvas, CPoint(150, 100)).Over(m_pCanvas, at).Drop();
        pOut->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
        pOut->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 12));
        pOut->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 12));
        ASSERT_EQ(drags.GetDrags().size(), 1u);
        EXPECT_EQ(drags.GetDrags()[0].allowed, DROPEFFECT_COPY);
        EXPECT_EQ(drags.GetDrags()[0].result, c.effect);
        const std::string xml = Saved();
        EXPECT_EQ(xml.find(ref) != std::string::npos, c.bLinked) << xml;
        CInLinks record;
        pIn->GetInLink(record);
        EXPECT_EQ(record.IsFromObject(outputs[0]->GetId()), c.bLinked);
    }
    Picture("canvas-dragged-link");
}

TEST_F(CanvasTest, ZoomingThereAndBackKeepsPlacesAndTheSavedCoordinates)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    const CString divide = IdOf(OBJ_FUNC, "General/Math/Divide");
    auto* pCall = dynamic_cast<CObjFunc*>(m_pDoc->FindObject(divide));
    ASSERT_NE(pCall, nullptr);
    CGraphicalCtrl* pCtrl = m_pCanvas->FindCtrl(divide);
    ASSERT_NE(pCtrl, nullptr);
    const std::string at100 = Saved();
    const CRect before = CanvasRect(pCtrl);
    EXPECT_EQ(before.TopLeft(), CPoint(120, 10));

    ASSERT_TRUE(m_pDoc->SetZoom(150));
    EXPECT_EQ(m_pCanvas->GetZoom(), 150);
    EXPECT_EQ(m_pCanvas->GetCanvasExtent(), CSize(2250, 4500));
    EXPECT_EQ(CanvasRect(pCtrl).TopLeft(), CPoint(180, 15));
    ASSERT_TRUE(m_pDoc->SetZoom(33));
    EXPECT_EQ(m_pCanvas->GetCanvasExtent(), CSize(494, 989));
    ASSERT_TRUE(m_pDoc->SetZoom(100));
    EXPECT_EQ(CanvasRect(pCtrl), before);
    EXPECT_EQ(m_pCanvas->GetCanvasExtent(), CSize(1500, 3000));
    EXPECT_EQ(Saved(), at100);

    // The canvas refuses a zoom from itself or out of range.
    EXPECT_EQ(m_pCanvas->SendMessage(WM_AE_SETZOOM, 19, 0), 0);
    EXPECT_EQ(m_pCanvas->SendMessage(WM_AE_SETZOOM, 150, reinterpret_cast<LPARAM>(m_pCanvas->GetSafeHwnd())), 0);
    EXPECT_EQ(m_pCanvas->GetZoom(), 100);
}

TEST_F(CanvasTest, EveryControlPaintsOnTheCanvasAtEachZoom)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    auto* pNote = m_pCanvas->NewNoteAt(NOTE_COMMENT.GetOrdinal(), POINT{340, 120});
    ASSERT_NE(pNote, nullptr);
    auto* pNoteCtrl = dynamic_cast<CCtrlTextNote*>(m_pCanvas->FindCtrl(pNote->GetId()));
    ASSERT_NE(pNoteCtrl, nullptr);
    pNoteCtrl->SetText("Halve the quantity");
    m_pCanvas->DeselectAll();
    const CActivityObjects& objects = m_pDoc->GetRootCodeUnit()->GetObjects();
    for (const int nZoom : {100, 150, 60}) {
        ASSERT_TRUE(m_pDoc->SetZoom(nZoom));
        Settle();
        const QImage image = m_pCanvas->GetWidget()->grab().toImage();
        const QRgb background = image.pixel(image.width() / 2, image.height() - 30);
        int nChecked = 0;
        // Each control's window holds pixels other than the background.
        for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
            CGraphicalCtrl* pCtrl = m_pCanvas->FindCtrl(objects[i]->GetId());
            if (pCtrl == nullptr || !pCtrl->IsWindowVisible() || pCtrl->GetKind() == OBJ_PARAM)
                continue;
            CRect rect;
            pCtrl->GetWindowRect(&rect);
            m_pCanvas->ScreenToClient(&rect);
            bool bPainted = false;
            for (int y = rect.top; y < rect.bottom && !bPainted; ++y)
                for (int x = rect.left; x < rect.right && !bPainted; ++x)
                    bPainted = image.valid(x, y) && image.pixel(x, y) != background;
            EXPECT_TRUE(bPainted) << objects[i]->GetId().GetString() << " at " << nZoom << " %";
            ++nChecked;
        }
        // The port, the constant, two calls, the note and the two links.
        EXPECT_EQ(nChecked, 7) << nZoom;
        if (const char* pszFolder = std::getenv("BW_PICTURES"))
            image.save(QString::fromUtf8(pszFolder) + QString("/canvas-all-%1.png").arg(nZoom));
    }
}

TEST_F(CanvasTest, ARubberBandSelectsWhatLiesInsideAndTheLinksItCrosses)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    const CString divide = IdOf(OBJ_FUNC, "General/Math/Divide");
    const CString loop = IdOf(OBJ_FUNC, "General/Utilities/Loop");
    CGraphicalCtrl* pDivide = m_pCanvas->FindCtrl(divide);
    CGraphicalCtrl* pLoop = m_pCanvas->FindCtrl(loop);
    ASSERT_NE(pDivide, nullptr);
    ASSERT_NE(pLoop, nullptr);
    // From the background above-left of the division to below-right of it,
    // short of the loop: the division and the links ending at it.
    const CRect call = CanvasRect(pDivide);
    const QPoint from(call.left - 3, call.bottom + 30);
    const QPoint to(call.right + 3, 2);
    QWidget* pWidget = m_pCanvas->GetWidget();
    QTest::mousePress(pWidget, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(pWidget, QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
    QTest::mouseMove(pWidget, to);
    QTest::mouseRelease(pWidget, Qt::LeftButton, Qt::NoModifier, to);
    std::set<CString> selected;
    for (INT_PTR i = 0; i < m_pCanvas->GetSelection().GetSize(); ++i)
        selected.insert(m_pCanvas->GetSelection()[i]);
    EXPECT_EQ(selected.count(divide), 1u);
    EXPECT_EQ(selected.count(loop), 0u);
    EXPECT_TRUE(pDivide->IsSelected());
    int nLinks = 0;
    for (const CString& id : selected)
        nLinks += m_pCanvas->FindCtrl(id) != nullptr && m_pCanvas->FindCtrl(id)->GetKind() == OBJ_LINK;
    EXPECT_EQ(nLinks, 2);
    // A band of 3 pixels or less is a click: it only clears the selection.
    QTest::mousePress(pWidget, Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    QTest::mouseRelease(pWidget, Qt::LeftButton, Qt::NoModifier, QPoint(603, 403));
    EXPECT_EQ(m_pCanvas->GetSelection().GetSize(), 0);
    EXPECT_FALSE(pDivide->IsSelected());
}

TEST_F(CanvasTest, TheStatusBarRefusesZoomsOutOfRange)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    ASSERT_TRUE(m_pDoc->SetZoom(120));
    const std::vector<std::string> refused{"Please specify a zoom value between 20% to 400%."};
    for (const char* pszEntry : {"15", "401"}) {
        const std::size_t nBoxes = BoxTexts().size();
        EnterZoom(pszEntry);
        ASSERT_EQ(BoxTexts().size(), nBoxes + 1) << pszEntry;
        EXPECT_EQ(BoxTexts().back(), refused[0]) << pszEntry;
        EXPECT_EQ(m_pCanvas->GetZoom(), 120) << pszEntry;
        EXPECT_EQ(m_pDoc->GetZoom(), 120) << pszEntry;
    }
}

TEST_F(CanvasTest, TheZoomToDialogTakesWhatIsTypedAndTheFrameRefusesOutOfRange)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    const std::string refused = "Please specify a zoom value between 20% to 400%.";
    struct Case {
        const char* pszTyped;
        int nZoom;     // the zoom afterwards
        bool bRefused; // the frame said so
    };
    // From 100: typed values, one of the list, one not in it, one too large.
    const Case cases[] = {{"75", 75, false}, {"130", 130, false}, {"500", 130, true}, {"15", 130, true}};
    for (const Case& c : cases) {
        int nShown = 0;
        CModalScript dialogs;
        dialogs.NextDialog()
            .Do([&nShown](CWnd& dialog) {
                CString text;
                dialog.GetDlgItem(IDC_AE_ZOOMVALUE)->GetWindowText(text);
                nShown = std::atoi(text);
            })
            .SetText(IDC_AE_ZOOMVALUE, c.pszTyped)
            .Press(IDOK);
        const int nBefore = m_pDoc->GetZoom();
        m_pFrame->SendMessage(WM_COMMAND, ID_AE_ZOOMTO, 0);
        EXPECT_EQ(nShown, nBefore) << c.pszTyped;
        EXPECT_EQ(m_pDoc->GetZoom(), c.nZoom) << c.pszTyped;
        EXPECT_EQ(m_pCanvas->GetZoom(), c.nZoom) << c.pszTyped;
        const std::vector<MessageBoxRequest> boxes = dialogs.GetBoxes();
        ASSERT_EQ(boxes.size(), c.bRefused ? 1u : 0u) << c.pszTyped;
        if (c.bRefused) {
            EXPECT_EQ(std::string(boxes[0].text.GetString()), refused) << c.pszTyped;
        }
    }
}

TEST_F(CanvasTest, CopyAndPasteGiveNewIdsAtTheCursor)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    const std::set<std::string> before = IdsOf(Saved());
    ASSERT_TRUE(m_pCanvas->SelectCtrl(m_pCanvas->FindCtrl(IdOf(OBJ_FUNC, "General/Math/Divide")), 2, false));
    ASSERT_TRUE(m_pCanvas->SelectCtrl(m_pCanvas->FindCtrl(IdOf(OBJ_CONSTANT)), 1, false));
    EXPECT_TRUE(StateOf(*m_pCanvas, ID_EDIT_COPY));
    m_pCanvas->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_TRUE(StateOf(*m_pCanvas, ID_EDIT_PASTE));

    // The cursor over the canvas at (300, 200).
    CPoint cursor(300, 200);
    m_pCanvas->ClientToScreen(&cursor);
    QCursor::setPos(cursor.x, cursor.y);
    CPoint at;
    GetCursorPos(&at);
    m_pCanvas->ScreenToClient(&at);
    CRect client;
    m_pCanvas->GetClientRect(&client);
    const CPoint expected = client.PtInRect(at) ? at : CPoint(1, 1);
    m_pCanvas->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);

    const std::set<std::string> after = IdsOf(Saved());
    std::vector<std::string> added;
    for (const std::string& id : after)
        if (before.count(id) == 0)
            added.push_back(id);
    // The call with its three parameters and the constant with its value, all new.
    EXPECT_GE(added.size(), 5u);
    // The pasted objects keep their places to one another, the top-left one at the cursor.
    CObjCodeUnit* pRoot = m_pDoc->GetRootCodeUnit();
    LONG nLeft = 1 << 30, nTop = 1 << 30;
    int nPasted = 0;
    for (INT_PTR i = 0; i < pRoot->GetObjects().GetSize(); ++i) {
        CActivityObject* pObject = pRoot->GetObjects()[i];
        if (before.count(pObject->GetId().GetString()) != 0)
            continue;
        // Parameters and links have no place of their own.
        if (pObject->GetObjType() == OBJ_PARAM || pObject->GetObjType() == OBJ_LINK)
            continue;
        ++nPasted;
        EXPECT_NE(m_pCanvas->FindCtrl(pObject->GetId()), nullptr);
        nLeft = std::min(nLeft, pObject->GetRect().left);
        nTop = std::min(nTop, pObject->GetRect().top);
    }
    EXPECT_EQ(nPasted, 2);
    EXPECT_EQ(CPoint(nLeft, nTop), expected);
}

TEST_F(CanvasTest, DeleteInsideTheInPlaceEditDeletesTextNotObjects)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    // The constant's in-place edit holds "24", the caret before it, while
    // the whole canvas is selected.
    m_pCanvas->SelectAll();
    auto* pConstant = dynamic_cast<CCtrlConstant*>(m_pCanvas->FindCtrl(IdOf(OBJ_CONSTANT)));
    ASSERT_NE(pConstant, nullptr);
    CEdit* pEdit = pConstant->GetValueEdit();
    ASSERT_NE(pEdit, nullptr);
    ASSERT_NE(dynamic_cast<CCanvasEdit*>(pEdit), nullptr);
    pEdit->SetWindowText("24");
    pEdit->SetFocus();
    pEdit->SetSel(0, 0);
    EXPECT_TRUE(StateOf(*m_pCanvas, ID_AE_DELETE));
    const std::set<std::string> ids = IdsOf(Saved());
    m_pCanvas->SendMessage(WM_COMMAND, ID_AE_DELETE, 0);
    CString text;
    pEdit->GetWindowText(text);
    EXPECT_EQ(text, CString("4"));
    // Every object is still there; the constant keeps the edited value.
    const std::string after = Saved();
    EXPECT_EQ(IdsOf(after), ids);
    EXPECT_NE(after.find("<snp:value>4</snp:value>"), std::string::npos) << after;

    // Out of the edit, Delete removes what is selected.
    m_pCanvas->SetFocus();
    m_pCanvas->SelectAll();
    m_pCanvas->SendMessage(WM_COMMAND, ID_AE_DELETE, 0);
    EXPECT_EQ(IdOf(OBJ_FUNC, "General/Math/Divide"), CString());
}

// The canvas's debug commands show, in the session's debug mode only, the
// shown code unit's id, the selection and the ids of the code unit's objects
// at the canvas's client point (2, 2); Clean Debug Displays takes them away.
TEST_F(CanvasTest, TheDebugCommandsShowTheCodeUnitTheSelectionAndTheChildControls)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    CleanDebugDisplays();
    for (UINT nCommand : {ID_AE_DEBUG_1, ID_AE_DEBUG_2, ID_AE_DEBUG_4})
        m_pCanvas->SendMessage(WM_COMMAND, nCommand, 0);
    EXPECT_TRUE(GetDebugDisplays().empty()) << "only in debug mode";

    GetSessionProfile()->SetDebugMode(true);
    CPoint at(2, 2);
    m_pCanvas->ClientToScreen(&at);
    const CString divide = IdOf(OBJ_FUNC, "General/Math/Divide"), constant = IdOf(OBJ_CONSTANT);
    ASSERT_FALSE(divide.IsEmpty());
    ASSERT_FALSE(constant.IsEmpty());
    CString children = "Child Controls:";
    const CActivityObjects& objects = m_pDoc->GetRootCodeUnit()->GetObjects();
    for (INT_PTR i = 0; i < objects.GetSize(); ++i)
        children += "\n   " + objects[i]->GetId();

    struct Case {
        const char* pszWhat;
        UINT nCommand;
        std::vector<CString> select;
        CString text;
    } cases[] = {
        {"code unit", ID_AE_DEBUG_1, {}, m_pDoc->GetRootCodeUnit()->GetId()},
        {"nothing selected", ID_AE_DEBUG_2, {}, "Selected Controls:\n   <None>"},
        {"two selected, in order", ID_AE_DEBUG_2, {constant, divide}, ""},
        {"child controls", ID_AE_DEBUG_4, {}, children},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CleanDebugDisplays();
        m_pCanvas->DeselectAll();
        for (const CString& id : c.select) {
            ASSERT_TRUE(m_pCanvas->SelectCtrl(m_pCanvas->FindCtrl(id), 1, false));
        }
        // The selection as the canvas keeps it: the first control selected
        // takes the focus and is listed again by its focus notice.
        CString expected = c.text;
        if (!c.select.empty()) {
            const CStringArray& selection = m_pCanvas->GetSelection();
            ASSERT_GE(selection.GetSize(), 2);
            EXPECT_EQ(selection[0], c.select.front());
            EXPECT_EQ(selection[selection.GetSize() - 1], c.select.back());
            expected = "Selected Controls:";
            for (INT_PTR i = 0; i < selection.GetSize(); ++i)
                expected += "\n   " + selection[i];
        }
        m_pCanvas->SendMessage(WM_COMMAND, c.nCommand, 0);
        const std::vector<DebugDisplay> shown = GetDebugDisplays();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(std::string(shown[0].text.GetString()), std::string(expected.GetString()));
        EXPECT_EQ(CPoint(shown[0].x, shown[0].y), at);
    }
    // Ctrl with the right button on a control shows its id at its origin.
    CGraphicalCtrl* pDivide = m_pCanvas->FindCtrl(divide);
    pDivide->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(4, 4));
    CPoint origin(0, 0);
    pDivide->ClientToScreen(&origin);
    const std::vector<DebugDisplay> shown = GetDebugDisplays();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, divide);
    EXPECT_EQ(CPoint(shown[1].x, shown[1].y), origin);

    Settle();
    if (const char* pszFolder = std::getenv("BW_PICTURES"))
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (pWidget->objectName() == "DebugDisplay" && pWidget->isVisible())
                pWidget->grab().save(QString::fromUtf8(pszFolder) + "/canvas-debug-display-" +
                                     QString::number(pWidget->width()) + ".png");
    // Clean Debug Displays (the document's command) takes them all away.
    m_pDoc->OnCmdMsg(ID_AE_CLEANDEBUG, 0, nullptr, nullptr);
    EXPECT_TRUE(GetDebugDisplays().empty());
}

// A selection dragged to the canvas of another fragment: the objects are
// copied into that fragment's code unit with new ids, the top-left one at
// the drop point; the originals stay where they were.
TEST_F(CanvasTest, ASelectionDraggedToAnotherCanvasIsCopiedWithNewIds)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    ASSERT_TRUE(OpenXml("second", "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
    CFragment* pSecond = GetEditorProfile()->FindFragment("second");
    ASSERT_NE(pSecond, nullptr);
    CActivityFrame* pOtherFrame = pSecond->GetFrame();
    CActivityDoc* pOtherDoc = pSecond->GetDocument();
    ASSERT_TRUE(pOtherFrame != nullptr && pOtherDoc != nullptr);
    pOtherFrame->ShowWindow(SW_SHOW);
    pOtherFrame->ActivateTab(CActivityFrame::TAB_GRAPHICAL);
    CCanvasView* pOther = pOtherFrame->GetCanvasView();
    ASSERT_NE(pOther, nullptr);
    ASSERT_NE(pOther, m_pCanvas);
    Settle();
    pOtherDoc->SetModifiedFlag(FALSE);

    const std::string before = Saved();
    const std::set<std::string> ids = IdsOf(before);
    // Nothing a copy takes (a parameter alone) drags nothing.
    CObjParams inputs;
    static_cast<CObjFunc*>(m_pDoc->FindObject(IdOf(OBJ_FUNC, "General/Math/Divide")))->GetInputParams(inputs);
    ASSERT_GE(inputs.GetSize(), 1);
    ASSERT_TRUE(m_pCanvas->SelectCtrl(m_pCanvas->FindCtrl(inputs[0]->GetId()), 2, false));
    {
        CDragScript drags;
        drags.NextDrag().Over(pOther, CPoint(200, 150)).Drop();
        EXPECT_EQ(m_pCanvas->DragSelection(), DROPEFFECT_NONE);
        EXPECT_TRUE(drags.GetDrags().empty()) << "no drag starts";
    }

    ASSERT_TRUE(m_pCanvas->SelectCtrl(m_pCanvas->FindCtrl(IdOf(OBJ_FUNC, "General/Math/Divide")), 2, false));
    ASSERT_TRUE(m_pCanvas->SelectCtrl(m_pCanvas->FindCtrl(IdOf(OBJ_CONSTANT)), 1, false));
    CDragScript drags;
    drags.NextDrag().Over(pOther, CPoint(120, 90)).Over(pOther, CPoint(200, 150)).Drop();
    EXPECT_EQ(m_pCanvas->DragSelection(), DROPEFFECT_COPY);
    ASSERT_EQ(drags.GetDrags().size(), 1u);
    EXPECT_EQ(drags.GetDrags()[0].result, DROPEFFECT_COPY);

    // The originals are untouched.
    EXPECT_EQ(Saved(), before);
    // The other fragment holds a call of the same block and a constant, each
    // with a control, none with an id of the first fragment.
    CObjCodeUnit* pRoot = pOtherDoc->GetRootCodeUnit();
    int nCalls = 0, nConstants = 0;
    LONG nLeft = 1 << 30, nTop = 1 << 30;
    for (INT_PTR i = 0; i < pRoot->GetObjects().GetSize(); ++i) {
        CActivityObject* pObject = pRoot->GetObjects()[i];
        SCOPED_TRACE(pObject->GetId().GetString());
        EXPECT_EQ(ids.count(pObject->GetId().GetString()), 0u);
        EXPECT_EQ(m_pDoc->FindObject(pObject->GetId()), nullptr);
        if (pObject->GetObjType() == OBJ_PARAM || pObject->GetObjType() == OBJ_LINK)
            continue;
        EXPECT_NE(pOther->FindCtrl(pObject->GetId()), nullptr);
        EXPECT_EQ(m_pCanvas->FindCtrl(pObject->GetId()), nullptr);
        if (auto* pCall = dynamic_cast<CObjFunc*>(pObject)) {
            ++nCalls;
            EXPECT_EQ(pCall->GetPath(), CString("General/Math/Divide"));
        }
        if (pObject->GetObjType() == OBJ_CONSTANT)
            ++nConstants;
        nLeft = std::min(nLeft, pObject->GetRect().left);
        nTop = std::min(nTop, pObject->GetRect().top);
    }
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(nConstants, 1);
    EXPECT_EQ(CPoint(nLeft, nTop), CPoint(200, 150));
    EXPECT_TRUE(pOtherDoc->IsModified());
    CString otherXml;
    ASSERT_TRUE(pOtherDoc->BuildXml(otherXml, true));
    EXPECT_NE(std::string(otherXml.GetString()).find("General/Math/Divide"), std::string::npos) << otherXml.GetString();
}

// Enter and Escape around the in-place edits of a constant and a note.
// Enter on the selected control starts editing (the caret goes into the
// edit) and on an unselected one does nothing; inside the multi-line edit
// Enter types a line break (CR LF, as a multi-line edit gives its text), which is stored and reported as a change; Escape
// in the edit ends editing (the control takes the focus back and stays
// selected) leaving the text as typed and reporting nothing; Escape on the
// control itself reaches the canvas, which empties the selection.
TEST_F(CanvasTest, EnterAndEscapeInTheInPlaceEditsOfAConstantAndANote)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    QWidget* window = m_pFrame->GetWidget()->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000));
    auto* pConstant = dynamic_cast<CCtrlConstant*>(m_pCanvas->FindCtrl(IdOf(OBJ_CONSTANT)));
    ASSERT_NE(pConstant, nullptr);
    auto* pConstantObj = static_cast<CObjConstant*>(m_pDoc->FindObject(pConstant->GetId()));
    auto* pNoteObj = dynamic_cast<CObjSticky*>(m_pCanvas->NewNoteAt(NOTE_COMMENT.GetOrdinal(), POINT{300, 300}));
    ASSERT_NE(pNoteObj, nullptr);
    auto* pNote = dynamic_cast<CCtrlTextNote*>(m_pCanvas->FindCtrl(pNoteObj->GetId()));
    ASSERT_NE(pNote, nullptr);

    struct Control {
        const char* pszName;
        CGraphicalCtrl* pCtrl;
        std::function<CEdit*()> edit;
        std::function<void(const CString&)> setText;
        std::function<CString()> stored;
    } controls[] = {
        {"constant", pConstant, [&] { return pConstant->BeginEdit(); },
         [&](const CString& s) {
             pConstantObj->SetValueAt(s, 0);
             pConstant->SetValueText(s);
         },
         [&] { return pConstantObj->GetValueAt(0); }},
        {"note", pNote, [&] { return pNote->GetEdit(); },
         [&](const CString& s) {
             pNoteObj->SetContent(s);
             pNote->SetText(s);
         },
         [&] { return pNoteObj->GetContent(); }},
    };
    enum class At { Control, Edit };
    struct Case {
        const char* pszWhat;
        bool bSelected;
        At at;
        Qt::Key key;
        const char* pszText; // the text (and the stored value) afterwards; "ab" before
        bool bEditing;       // the edit has the focus afterwards
        bool bSelectedAfter;
        bool bChanged; // the canvas was told of a change (the document is modified)
    } cases[] = {
        {"Enter on the unselected control", false, At::Control, Qt::Key_Return, "ab", false, false, false},
        {"Enter on the selected control", true, At::Control, Qt::Key_Return, "ab", true, true, false},
        {"Enter in the edit", true, At::Edit, Qt::Key_Return, "ab\r\n", true, true, true},
        {"Escape in the edit", true, At::Edit, Qt::Key_Escape, "ab", false, true, false},
        {"Escape on the selected control", true, At::Control, Qt::Key_Escape, "ab", false, false, false},
    };
    for (const Control& control : controls)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(control.pszName) + ": " + c.pszWhat);
            m_pCanvas->SetFocus();
            m_pCanvas->DeselectAll();
            control.setText("ab");
            if (c.bSelected) {
                ASSERT_TRUE(m_pCanvas->SelectCtrl(control.pCtrl, 2, false));
            }
            CEdit* pEdit = control.edit();
            ASSERT_NE(pEdit, nullptr);
            ASSERT_NE(pEdit->GetSafeHwnd(), nullptr);
            // A key on the control is the canvas's key handed to it (the
            // control is an item of the canvas, not a window).
            if (c.at == At::Edit) {
                pEdit->SetFocus();
                pEdit->SetSel(2, 2);
            }
            Settle();
            ASSERT_EQ(control.stored(), CString("ab"));
            m_pDoc->SetModifiedFlag(FALSE);

            if (c.at == At::Edit)
                QTest::keyClick(pEdit->GetWidget(), c.key);
            else
                control.pCtrl->SendMessage(WM_KEYDOWN, c.key == Qt::Key_Return ? VK_RETURN : VK_ESCAPE,
                                           MAKELPARAM(1, 0));
            Settle();
            CString text;
            pEdit->GetWindowText(text);
            EXPECT_EQ(std::string(text.GetString()), c.pszText);
            EXPECT_EQ(std::string(control.stored().GetString()), c.pszText);
            EXPECT_EQ(QApplication::focusWidget() == pEdit->GetWidget(), c.bEditing);
            EXPECT_EQ(control.pCtrl->IsSelected(), c.bSelectedAfter);
            EXPECT_EQ(m_pDoc->IsModified() != FALSE, c.bChanged);
            if (c.at == At::Edit && c.key == Qt::Key_Escape) {
                EXPECT_EQ(QApplication::focusWidget(), m_pCanvas->GetWidget()) << "the control takes the focus back";
                EXPECT_TRUE(control.pCtrl->HasFocus()) << "the control takes the focus back";
            }
        }
}

TEST_F(CanvasTest, ADropThatDoesNotParseIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(Open("<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
    const std::string before = Saved();
    // Blocks as another process could send them: too short, without the
    // terminating zero, an address where the text belongs, a type the
    // canvas does not take, a block path the library does not know.
    struct Case {
        const char* pszName;
        std::string bytes;
    };
    const auto header = [](WORD nType, WORD nSub) {
        return std::string(reinterpret_cast<const char*>(&nType), 2) +
               std::string(reinterpret_cast<const char*>(&nSub), 2);
    };
    const char address[8] = {0x10, 0x32, 0x54, 0x76, 0x7f, 0, 0, 0};
    const Case cases[] = {
        {"short", std::string("\x0a", 1)},
        {"unterminated", header(FUNC_BLOCK, 0) + "General/Math/Plus"},
        {"address", header(FUNC_BLOCK, 0) + std::string(address, 8)},
        {"unknown type", header(OBJ_FUNC, 0) + std::string("General/Math/Plus", 18)},
        {"unknown block", header(FUNC_BLOCK, 0) + std::string("No/Such/Block", 14)},
        {"empty collection", header(USERGROUP_BLOCK, 0) + std::string("", 1)},
        {"broken collection", header(USERGROUP_BLOCK, 0) + std::string("<exportUnit><snp:", 18)},
    };
    for (const Case& c : cases) {
        CDragScript drags;
        drags.NextDrag().Over(m_pCanvas, CPoint(50, 50)).Drop();
        EXPECT_EQ(DragBytes(c.bytes), DROPEFFECT_NONE) << c.pszName;
        EXPECT_EQ(Saved(), before) << c.pszName;
    }
    // The same drag with a sound payload is taken.
    CDragScript drags;
    drags.NextDrag().Over(m_pCanvas, CPoint(50, 50)).Drop();
    EXPECT_EQ(DragBytes(header(FUNC_BLOCK, 0) + std::string("General/Math/Plus", 18)), DROPEFFECT_COPY);
    EXPECT_NE(OnlyCall(), nullptr);
}

// A drag between two editor processes, on a private X server: the test runs
// itself there (BW_ON_XVFB set) and the pointer is driven through the server
// (xdotool), as a person drags. The other process's payload is read as data;
// one that does not parse is refused and its source sees no drop.
TEST_F(CanvasTest, APayloadFromAnotherEditorProcessIsReadAsDataOrRefused)
{
    if (!OnPrivateXServer()) {
        RunOnPrivateXServer("CanvasTest.APayloadFromAnotherEditorProcessIsReadAsDataOrRefused");
        return;
    }
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is not installed";
    ASSERT_TRUE(Open("<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
    // The frame right of the other process's window (at the screen's top-left).
    QWidget* window = m_pFrame->GetWidget()->window();
    window->move(260, 0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    Settle();

    const auto hex = [](const std::string& bytes) { return QByteArray::fromStdString(bytes).toHex(); };
    const auto header = [](WORD nType) {
        const WORD sub = 0;
        return std::string(reinterpret_cast<const char*>(&nType), 2) +
               std::string(reinterpret_cast<const char*>(&sub), 2);
    };
    struct Case {
        const char* pszName;
        QStringList args;
        bool bTaken;
    };
    const char address[8] = {0x10, 0x32, 0x54, 0x76, 0x7f, 0, 0, 0};
    const Case cases[] = {
        {"unterminated", {"raw", "-", hex(header(FUNC_BLOCK) + "General/Math/Plus")}, false},
        {"an address", {"raw", "-", hex(header(FUNC_BLOCK) + std::string(address, 8))}, false},
        {"a block", {"payload", QString::number(FUNC_BLOCK), "General/Math/Plus"}, true},
    };
    for (const Case& c : cases) {
        const std::string before = Saved();
        QProcess peer;
        peer.start(BW_CANVAS_PEER, c.args);
        ASSERT_TRUE(peer.waitForStarted(10000)) << c.pszName;
        QElapsedTimer clock;
        clock.start();
        while (!peer.canReadLine() && clock.elapsed() < 15000 && peer.state() == QProcess::Running)
            QTest::qWait(20);
        ASSERT_EQ(peer.readLine().trimmed().toStdString(), "ready") << c.pszName;

        // Pressed on the other window, dragged over to the canvas, released there.
        CPoint target(160, 120);
        m_pCanvas->ClientToScreen(&target);
        QProcess pointer;
        pointer.start("xdotool", {"mousemove",
                                  "100",
                                  "100",
                                  "mousedown",
                                  "1",
                                  "sleep",
                                  "0.2",
                                  "mousemove",
                                  "120",
                                  "110",
                                  "sleep",
                                  "0.2",
                                  "mousemove",
                                  "180",
                                  "110",
                                  "sleep",
                                  "0.2",
                                  "mousemove",
                                  QString::number(target.x - 20),
                                  QString::number(target.y),
                                  "sleep",
                                  "0.3",
                                  "mousemove",
                                  QString::number(target.x),
                                  QString::number(target.y),
                                  "sleep",
                                  "0.4",
                                  "mouseup",
                                  "1"});
        clock.restart();
        while ((pointer.state() != QProcess::NotRunning || peer.state() != QProcess::NotRunning) &&
               clock.elapsed() < 20000)
            QTest::qWait(20);
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished(5000);
        }
        if (pointer.state() != QProcess::NotRunning) {
            pointer.kill();
            pointer.waitForFinished(5000);
        }
        Settle();
        const std::string effect = peer.readAll().trimmed().toStdString();
        if (c.bTaken) {
            EXPECT_EQ(effect, "effect 1") << c.pszName;
            CObjFunc* pCall = OnlyCall();
            ASSERT_NE(pCall, nullptr) << c.pszName;
            EXPECT_EQ(pCall->GetPath(), CString("General/Math/Plus"));
            EXPECT_NE(m_pCanvas->FindCtrl(pCall->GetId()), nullptr);
        } else {
            EXPECT_EQ(effect, "effect 0") << c.pszName;
            EXPECT_EQ(Saved(), before) << c.pszName;
        }
    }
    Picture("canvas-dropped-from-another-process");
}

TEST_F(CanvasTest, TheFrameRelaysItsPanesAndHandsOutThePropertiesGrid)
{
    ASSERT_TRUE(Open(CodeUnit("shipped_blocks.xml")));
    CPropertiesGrid* pGrid = m_pFrame->GetPropertiesGrid();
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid, m_pFrame->GetPropertiesWnd()->GetGrid());
    EXPECT_EQ(m_pFrame->GetLibraryPane()->GetContent(), m_pFrame->GetLibraryWnd());
    EXPECT_EQ(m_pFrame->GetContentPane()->GetContent(), m_pFrame->GetContentWnd());

    // A library folder selected: the Content pane lists its children.
    const HTREEITEM hMath = LibraryItem({"General", "Math"});
    ASSERT_NE(hMath, nullptr);
    m_pFrame->GetLibraryWnd()->GetTree().SelectItem(hMath);
    Settle();
    EXPECT_GT(m_pFrame->GetContentWnd()->GetList().GetItemCount(), 0);

    // A call selected on the canvas shows in the grid.
    ASSERT_TRUE(m_pCanvas->SelectCtrl(m_pCanvas->FindCtrl(IdOf(OBJ_FUNC, "General/Math/Divide")), 2, true));
    EXPECT_GT(pGrid->GetRowCount(), 0u);

    // Added to My Collection from the canvas: both panes list it.
    CModalScript dialogs;
    dialogs.NextDialog().SetText(IDC_AE_GROUPNAME, "Halving").Press(IDOK);
    m_pCanvas->SendMessage(WM_COMMAND, ID_AE_ADDTOCOLLECTION, 0);
    EXPECT_TRUE(GetSessionProfile()->HasUserGroup("Halving"));
    CLibraryWnd* pLibrary = m_pFrame->GetLibraryWnd();
    EXPECT_NE(pLibrary->GetTree().FindChildItem(pLibrary->GetCollectionsFolder(), "Halving", USERGROUP_BLOCK, 0),
              nullptr);
}

// A chain of nBlocks adders in rows of ten, every other one with a constant
// feeding its "b": the calls, constants and links it has.
struct Chain {
    CString xml;
    int nCalls = 0;
    int nConstants = 0;
    int nLinks = 0;
};

Chain MakeChain(int nBlocks)
{
    Chain chain;
    std::string text = "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\">";
    int nId = 2;
    std::string previous;
    for (int i = 0; i < nBlocks; ++i) {
        const std::string x = std::to_string(70 + (i % 10) * 140), y = std::to_string(10 + (i / 10) * 90);
        std::string constant;
        if (i % 2 == 0) {
            constant = "_" + std::to_string(nId++);
            text += "<snp:constant snp:id=\"" + constant + "\" snp:type=\"int\" snp:x=\"" +
                    std::to_string(10 + (i % 10) * 140) + "\" snp:y=\"" + y +
                    "\" snp:width=\"40\" snp:height=\"20\"><snp:value>" + std::to_string(i) +
                    "</snp:value></snp:constant>";
            ++chain.nConstants;
            ++chain.nLinks;
        }
        text += "<snp:call-template snp:id=\"_" + std::to_string(nId++) +
                "\" snp:type=\"General/Math/Plus\" snp:isError=\"false\" snp:x=\"" + x + "\" snp:y=\"" + y +
                "\" snp:width=\"60\" snp:height=\"40\">";
        text += "<snp:with-param snp:id=\"_" + std::to_string(nId++) + "\" snp:name=\"a\" snp:type=\"int\"" +
                (previous.empty() ? std::string() : " snp:ref-var=\"" + previous + "\"") + "/>";
        chain.nLinks += previous.empty() ? 0 : 1;
        text += "<snp:with-param snp:id=\"_" + std::to_string(nId++) + "\" snp:name=\"b\" snp:type=\"int\"" +
                (constant.empty() ? std::string() : " snp:ref-var=\"" + constant + "\"") + "/>";
        previous = "_" + std::to_string(nId++);
        text += "<snp:with-param snp:id=\"" + previous + "\" snp:name=\"c\" snp:type=\"int\"/></snp:call-template>";
        ++chain.nCalls;
    }
    chain.xml = CString((text + "</snp:codeUnit>").c_str());
    return chain;
}

class CanvasSizeTest : public CanvasTest, public ::testing::WithParamInterface<int> {};

// The canvas holds the same handful of child windows (its scroll bars)
// whatever the activity's size: every call, parameter, constant and link is
// an item of it, and an in-place edit adds one window while it is open,
// one for the whole canvas.
TEST_P(CanvasSizeTest, TheCanvasHoldsAHandfulOfChildWindowsWhateverItsSize)
{
    const Chain chain = MakeChain(GetParam());
    ASSERT_TRUE(Open(chain.xml));
    // A call and its three parameters, a constant and its output, a link.
    EXPECT_EQ(m_pCanvas->GetItemCount(), chain.nCalls * 4 + chain.nConstants * 2 + chain.nLinks);
    const int nChildren = m_pCanvas->GetChildWindowCount();
    EXPECT_LE(nChildren, 4);

    std::vector<CCtrlConstant*> constants;
    const CActivityObjects& objects = m_pDoc->GetRootCodeUnit()->GetObjects();
    for (INT_PTR i = 0; i < objects.GetSize() && constants.size() < 2; ++i)
        if (auto* pConstant = dynamic_cast<CCtrlConstant*>(m_pCanvas->FindCtrl(objects[i]->GetId())))
            constants.push_back(pConstant);
    for (CCtrlConstant* pConstant : constants) {
        ASSERT_NE(pConstant->BeginEdit()->GetSafeHwnd(), nullptr);
        EXPECT_EQ(m_pCanvas->GetChildWindowCount(), nChildren + 1);
    }
    if (constants.size() == 2) {
        EXPECT_FALSE(constants[0]->IsEditing()) << "one edit at a time";
        EXPECT_TRUE(constants[1]->IsEditing());
    }
    constants.back()->EndEdit();
    EXPECT_EQ(m_pCanvas->GetChildWindowCount(), nChildren);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CanvasSizeTest, ::testing::Values(1, 300));

} // namespace
