// The attribute grid's commands: cut, copy and paste of whole attributes
// (and a record of another process), delete, insert, moves and drags.
#include "gridtestenv.h"

#include "bowrightgridsres.h"

#include <bowrightgrids/attrclipboard.h>
#include <bowrightgrids/attrrows.h>

#include <srvlink2/crzobj.h>
#include <srvlink2/objclipboard.h>

#include <afx/clipboard.h>
#include <afx/cmodalscript.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstring>
#include <vector>

using namespace bowright;
using namespace gridtest;
using srvlink2::CRZBusObjDef;

namespace {

class AttrCommands : public GridFixture {
protected:
    CRZBusObjDef* Abcd(const char* name) { return Define(name, {{"A"}, {"B"}, {"C"}, {"D"}, {"ObjectEventId"}}); }
};

// Puts raw record bytes on the clipboard, as another program would.
void PutForeignRecord(const srvlink2::_S_CFRZObj& record)
{
    HGLOBAL hMem = GlobalAlloc(GHND, srvlink2::_S_CFRZObj::kSize);
    record.Write(static_cast<unsigned char*>(GlobalLock(hMem)));
    GlobalUnlock(hMem);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(ObjectClipboardFormat(), hMem);
    CloseClipboard();
}

std::vector<unsigned char> ClipboardRecordBytes()
{
    std::vector<unsigned char> bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    if (HANDLE h = GetClipboardData(ObjectClipboardFormat())) {
        const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
        bytes.assign(p, p + GlobalSize(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return bytes;
}

TEST_F(AttrCommands, CutRowsTwoToFourAndPasteOnRowOne)
{
    CRZBusObjDef* def = Abcd("CutPasteDef");
    Open(def);
    SelectRows(2, 4);
    ASSERT_TRUE(m_grid->CanCopy());
    m_grid->OnEditCut();
    // The set holds the cut attributes in reverse row order.
    CRZBusObjDef* set = HeldClipboardObject();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Names(set), "D,C,B");
    EXPECT_EQ(Names(def), "A,ObjectEventId");
    EXPECT_EQ(Positions(def), "1,2");
    EXPECT_EQ(Column(0), "1|2|3");

    SelectRows(1, 1);
    ASSERT_TRUE(m_grid->CanPaste());
    m_grid->OnEditPaste();
    EXPECT_EQ(Names(def), "D,C,B,ObjectEventId");
    EXPECT_EQ(Positions(def), "1,2,3,4");
    EXPECT_EQ(Column(2), "D|C|B|ObjectEventId|");
    // The set stays on the clipboard and pastes again.
    EXPECT_EQ(ClipboardAttributeSet(nullptr), set);
}

TEST_F(AttrCommands, PasteReplacesSelectedRowsThenDeletesOrInserts)
{
    struct Case {
        ROWCOL copyFirst, copyLast, pasteFirst, pasteLast;
        const char* after;
    };
    const Case cases[] = {
        {1, 3, 1, 2, "A,B,C,C,D,ObjectEventId"},   // three over two: the third is inserted
        {4, 4, 1, 3, "D,D,ObjectEventId"},         // one over three: two rows go
        {1, 2, 6, 6, "A,B,C,D,ObjectEventId,A,B"}, // the placeholder: after the row before it
    };
    int n = 0;
    for (const Case& c : cases) {
        CRZBusObjDef* def = Abcd(("PasteCase" + std::to_string(++n)).c_str());
        Open(def);
        SelectRows(c.copyFirst, c.copyLast);
        m_grid->OnEditCopy();
        SelectRows(c.pasteFirst, c.pasteLast);
        m_grid->OnEditPaste();
        EXPECT_EQ(Names(def), c.after) << "case " << n;
        std::string positions;
        for (INT_PTR i = 1; i <= def->GetAttrs(0)->GetSize(); ++i)
            positions += (i > 1 ? "," : "") + std::to_string(i);
        EXPECT_EQ(Positions(def), positions) << "case " << n;
    }
}

TEST_F(AttrCommands, ARecordOfAnotherProcessIsNeitherPastedNorFreed)
{
    CRZBusObjDef* def = Abcd("ForeignDef");
    Open(def);
    SelectRows(2, 2);
    m_grid->OnEditCopy();
    CRZBusObjDef* ours = HeldClipboardObject();
    ASSERT_NE(ours, nullptr);

    // Another process's record: a token this process never gave out, or the
    // token of one of this process's objects that it did not publish here.
    srvlink2::CRZObj bystander("Bystander", nullptr, 1);
    srvlink2::_S_CFRZObj foreign[2];
    foreign[0].kind = kAttributeSetKind;
    foreign[0].token = srvlink2::ClipboardTokens::TokenOf(ours) ^ 0x5a5a5a5a;
    foreign[1].kind = kAttributeSetKind;
    foreign[1].token = srvlink2::ClipboardTokens::TokenOf(&bystander);
    foreign[1].SetObjectName("Bystander");
    for (const srvlink2::_S_CFRZObj& record : foreign) {
        PutForeignRecord(record);
        const std::vector<unsigned char> before = ClipboardRecordBytes();
        ASSERT_EQ(before.size(), srvlink2::_S_CFRZObj::kSize);
        EXPECT_EQ(ClipboardAttributeSet(nullptr), nullptr);
        SelectRows(1, 1);
        EXPECT_FALSE(m_grid->CanPaste());
        m_grid->OnEditPaste();
        EXPECT_EQ(Names(def), "A,B,C,D,ObjectEventId");
        // Releasing frees only our own set; the record stays as it was.
        ReleaseClipboardObject();
        EXPECT_EQ(HeldClipboardObject(), nullptr);
        EXPECT_EQ(ClipboardRecordBytes(), before);
        SelectRows(2, 2);
        m_grid->OnEditCopy();
        ours = HeldClipboardObject();
    }
    EXPECT_EQ(bystander.name(srvlink2::RZ_NAME_FORM), "Bystander");
}

TEST_F(AttrCommands, DeleteInsertAndMoveKeepPositions)
{
    CRZBusObjDef* def = Abcd("EditDef");
    Open(def);
    CModalScript script;
    script.Answer(IDOK);
    script.Answer(IDOK);
    // The placeholder and ObjectEventId stay, each with its message.
    SelectRows(3, 6);
    m_grid->OnDeleteAttributes();
    EXPECT_EQ(Names(def), "A,B,ObjectEventId");
    EXPECT_EQ(Positions(def), "1,2,3");
    ASSERT_EQ(script.GetBoxes().size(), 2u);

    m_grid->SetCurrentCell(1, 2);
    m_grid->OnInsertAfter();
    EXPECT_EQ(Names(def), "A,,B,ObjectEventId");
    EXPECT_EQ(Positions(def), "1,2,3,4");
    m_grid->SetCurrentCell(1, 2);
    m_grid->OnInsertBefore();
    EXPECT_EQ(Names(def), ",A,,B,ObjectEventId");
    EXPECT_EQ(Positions(def), "1,2,3,4,5");
    // Insert after: not on the row above the placeholder.
    m_grid->SetCurrentCell(5, 2);
    EXPECT_FALSE(m_grid->CanInsertAfter());
    m_grid->SetCurrentCell(4, 2);
    EXPECT_TRUE(m_grid->CanInsertAfter());

    // B moved down changes places with ObjectEventId; then back up.
    SelectRows(4, 4);
    m_grid->OnMoveDown();
    EXPECT_EQ(Names(def), ",A,,ObjectEventId,B");
    EXPECT_EQ(Positions(def), "1,2,3,4,5");
    SelectRows(5, 5);
    m_grid->OnMoveUp();
    EXPECT_EQ(Names(def), ",A,,B,ObjectEventId");
}

TEST_F(AttrCommands, DraggingRowsMovesAttributesOnlyInPositionOrder)
{
    CRZBusObjDef* def = Abcd("DragDef");
    Open(def);
    // Rows 1 and 2 so that they follow row 3; the placeholder never moves.
    EXPECT_TRUE(m_grid->MoveRows(1, 2, 2));
    EXPECT_EQ(Names(def), "C,A,B,D,ObjectEventId");
    EXPECT_EQ(Positions(def), "1,2,3,4,5");
    EXPECT_FALSE(m_grid->MoveRows(1, 1, 6));
    CModalScript script;
    script.Answer(IDOK);
    script.Answer(IDOK);
    // ObjectEventId stays where it is (the others move).
    EXPECT_TRUE(m_grid->MoveRows(4, 5, 1));
    EXPECT_EQ(Names(def), "D,C,A,B,ObjectEventId");
    // Sorted by name: nothing moves.
    m_grid->SortByColumn(kColName);
    EXPECT_FALSE(m_grid->MoveRows(1, 1, 3));
    EXPECT_EQ(script.GetBoxes().size(), 2u);
}

TEST_F(AttrCommands, TextPasteFollowsTheCopiedColumn)
{
    struct Case {
        int copied;
        int target;
        bool allowed;
    };
    const Case cases[] = {
        {-1, kColName, true},          {-1, kColComments, true},      {-1, kColType, false},
        {kColKey, kColRequired, true}, {kColKey, kColType, false},    {kColKey, kColName, false},
        {kColName, kColDefault, true}, {kColDefault, kColName, true}, {kColCardinality, kColCardinality, true},
    };
    CRZBusObjDef* def = Abcd("TextPasteDef");
    Open(def);
    for (const Case& c : cases) {
        SetCopiedColumn(c.copied);
        EXPECT_EQ(m_grid->CanPasteTextInto(c.target), c.allowed) << c.copied << " into " << c.target;
    }
}

TEST_F(AttrCommands, ContextMenuActsOnTheClickedRowAndTheDeleteKeyOnSelectedRows)
{
    CRZBusObjDef* def = Abcd("MenuDef");
    Open(def);
    m_grid->SetCurrentCell(2, kColName);
    {
        CModalScript script;
        script.ChooseMenuItem(ID_ATTR_INSERT_AFTER);
        m_grid->OnRButtonClickedRowCol(2, kColName, 0, CPoint(10, 10));
        ASSERT_EQ(script.GetMenus().size(), 1u);
    }
    EXPECT_EQ(Names(def), "A,B,,C,D,ObjectEventId");
    EXPECT_EQ(Positions(def), "1,2,3,4,5,6");

    SelectRows(1, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(m_grid->GetGridWidget(), &press);
    EXPECT_EQ(Names(def), "B,,C,D,ObjectEventId");
    EXPECT_EQ(Positions(def), "1,2,3,4,5");
}

} // namespace
