// Edits of the map document beyond adding and deleting: the operation's
// context menu, converting to custom code, deleting the operations of an
// attribute, retyping an attribute, the frame title; and the map file's
// failures, which leave the held document as it was.
#include "docfixture_p.h"

#include "mapwrightdocres.h"

#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/cztmapdocument.h>
#include <mapwrightdoc/czthbxserver.h>

#include <algorithm>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace mapwrighttest;
using mapwright::CMapwrightDoc;
using mapwright::MenuItemState;

class DocEditTest : public DocTest {
protected:
    // An operation of the given class writing pszDest and reading the sources.
    template <class T> T* AddOp(const char* pszDest, std::initializer_list<const char*> sources = {})
    {
        auto* pOperation = new T;
        m_doc->InitNewOperation(pOperation);
        pOperation->m_destination.m_strPath = pszDest;
        pOperation->m_destination.m_strAttrType = "String";
        for (const char* pszSource : sources) {
            COperationBase::BOAttrPath source;
            source.m_strPath = pszSource;
            source.m_strAttrType = "String";
            pOperation->m_sources.Add(source);
        }
        EXPECT_TRUE(m_doc->AddOperation(pOperation));
        return pOperation;
    }
};

// A host whose operation menu records the items offered and chooses as told.
class CMenuHost : public CTestHost {
public:
    UINT TrackOperationMenu(const MenuItemState* pItems, int nItems, POINT) override
    {
        m_offered.assign(pItems, pItems + nItems);
        return m_nChoice;
    }
    std::vector<MenuItemState> m_offered;
    UINT m_nChoice = 0;
};

// The menu's items enabled by the operation's class, its code flag and the
// connection; a choice acts only when its item was enabled.
TEST_F(DocEditTest, TheOperationMenuEnablesByKindAndConnection)
{
    NewMap("Menu");
    AddOp<COperationCopy>("Out.Copy", {"Src.Id"});
    AddOp<COperationCustom>("Out.Auto");
    AddOp<COperationCustom>("Out.Hand")->m_bAutoUpgrade = false;
    AddOp<COperationJoin>("Out.Join", {"Src.Id"});

    CMenuHost host;
    const struct {
        const char* dest;
        bool connected;
        bool edit, graphic, code; // 40069, 40070, 40071
    } cases[] = {
        {"Out.Copy", true, false, false, true}, {"Out.Copy", false, false, false, false},
        {"Out.Auto", true, true, true, true},   {"Out.Auto", false, false, false, false},
        {"Out.Hand", true, true, true, true},   {"Out.Hand", false, true, true, false},
        {"Out.Join", true, true, false, true},  {"Out.Join", false, true, false, false},
    };
    for (const auto& c : cases) {
        // Native mode without a server connection stands for "not connected".
        host.m_server.SetNativeMode(!c.connected);
        host.m_offered.clear();
        EXPECT_FALSE(m_doc->TrackOperationMenu(c.dest, POINT{10, 10})); // nothing chosen
        ASSERT_EQ(host.m_offered.size(), 3u) << c.dest;
        EXPECT_EQ(host.m_offered[0].nId, 40069u);
        EXPECT_EQ(host.m_offered[1].nId, 40070u);
        EXPECT_EQ(host.m_offered[2].nId, 40071u);
        EXPECT_EQ(host.m_offered[0].bEnabled, c.edit) << c.dest << " " << c.connected;
        EXPECT_EQ(host.m_offered[1].bEnabled, c.graphic) << c.dest << " " << c.connected;
        EXPECT_EQ(host.m_offered[2].bEnabled, c.code) << c.dest << " " << c.connected;
    }
    host.m_server.SetNativeMode(false);

    // No operation, or no menu: false without asking.
    host.m_offered.clear();
    EXPECT_FALSE(m_doc->TrackOperationMenu("Out.None", POINT{0, 0}));
    EXPECT_TRUE(host.m_offered.empty());

    // A disabled item chosen does nothing; an enabled one runs its command.
    host.m_nChoice = 40069; // edit: disabled for a copy
    host.m_nDialogs = 0;
    EXPECT_FALSE(m_doc->TrackOperationMenu("Out.Copy", POINT{0, 0}));
    host.m_nDialogResult = 1;
    m_view.m_hints.clear();
    EXPECT_TRUE(m_doc->TrackOperationMenu("Out.Join", POINT{0, 0}));
    EXPECT_EQ(host.m_nDialogs, 1);
    EXPECT_EQ(m_view.m_hints, (std::vector<RecordedHint>{{mapwright::HINT_OPERATION, 2, "Out.Join"}}));
}

// Converting to custom code keeps the destination, the lookup follows the
// new operation, and the sources go only when asked.
TEST_F(DocEditTest, ConvertingToCustomReplacesTheOperation)
{
    NewMap("Convert");
    COperationCopy* pCopy = AddOp<COperationCopy>("Out.Id", {"Src.Id"});
    AddOp<COperationSetValue>("Out.Note");
    m_doc->SetModifiedFlag(FALSE);

    ASSERT_TRUE(m_doc->ConvertToCustom("Out.Id", false));
    COperationBase* pCustom = m_doc->GetOperationByDest("Out.Id");
    ASSERT_NE(pCustom, nullptr);
    EXPECT_NE(pCustom, static_cast<COperationBase*>(pCopy));
    EXPECT_EQ(typeid(*pCustom), typeid(COperationCustom));
    ASSERT_EQ(pCustom->m_sources.GetSize(), 1);
    EXPECT_EQ(pCustom->m_sources[0].m_strPath, "Src.Id");
    EXPECT_EQ(m_doc->m_operations.GetSize(), 2);
    EXPECT_TRUE(m_doc->IsModified());

    EXPECT_TRUE(m_doc->ConvertToCustom("Out.Id", true)); // already custom: left as it is
    EXPECT_EQ(m_doc->GetOperationByDest("Out.Id"), pCustom);
    EXPECT_EQ(pCustom->m_sources.GetSize(), 1);

    ASSERT_TRUE(m_doc->ConvertToCustom("Out.Note", true));
    const COperationBase* pNote = m_doc->GetOperationByDest("Out.Note");
    ASSERT_NE(pNote, nullptr);
    EXPECT_EQ(typeid(*pNote), typeid(COperationCustom));
    EXPECT_TRUE(m_doc->GetOperationByDest("Out.Note")->m_sources.IsEmpty());
    EXPECT_FALSE(m_doc->ConvertToCustom("Out.None", false));
    EXPECT_EQ(m_doc->m_operations.GetSize(), 2);
}

// Deleting the operations of an attribute takes those that write or read
// it, names compared exactly, each with its notice.
TEST_F(DocEditTest, DeletingTheOperationsOfAnAttribute)
{
    NewMap("Attr");
    AddOp<COperationCopy>("Out.Id", {"Src.Id"});
    AddOp<COperationCopy>("Out.Name", {"src.Id"}); // another variable
    AddOp<COperationJoin>("Out.Code", {"Src.Name", "Src.Id"});
    AddOp<COperationCopy>("Src.Id", {"Other.Id"}); // writes the attribute
    ASSERT_TRUE(m_doc->SetBreakpoint("Out.Code"));

    EXPECT_FALSE(m_doc->DeleteOperationsForAttr(""));
    m_view.m_hints.clear();
    ASSERT_TRUE(m_doc->DeleteOperationsForAttr("Src.Id"));
    std::vector<std::string> left;
    for (INT_PTR i = 0; i < m_doc->m_operations.GetSize(); ++i)
        left.emplace_back(m_doc->m_operations[i]->GetUniqueIdentifier().GetString());
    EXPECT_EQ(left, (std::vector<std::string>{"Out.Name"}));
    EXPECT_EQ(m_doc->GetOperationByDest("Out.Id"), nullptr);
    EXPECT_FALSE(m_doc->IsBreakpointSet("Out.Code"));
    std::vector<std::string> noticed;
    for (const RecordedHint& hint : m_view.m_hints) {
        EXPECT_EQ(hint.nHint, mapwright::HINT_OPERATION);
        EXPECT_EQ(hint.nNumber, 1);
        noticed.push_back(hint.text);
    }
    std::sort(noticed.begin(), noticed.end());
    EXPECT_EQ(noticed, (std::vector<std::string>{"Out.Code", "Out.Id", "Src.Id"}));
    EXPECT_TRUE(m_doc->DeleteOperationsForAttr("Nothing.Here")); // nothing to delete: still true
    EXPECT_EQ(m_doc->m_operations.GetSize(), 1);
}

// Retyping an attribute changes the destinations and sources that name it
// exactly; a notice per change, carrying the operation's destination.
TEST_F(DocEditTest, RetypingAnAttributeChangesThePathsThatNameIt)
{
    NewMap("Retype");
    COperationBase* pCopy = AddOp<COperationCopy>("Out.Id", {"Src.Id"});
    COperationBase* pOther = AddOp<COperationCopy>("Out.Name", {"src.Id"});
    COperationBase* pWrite = AddOp<COperationSetValue>("Src.Id");

    EXPECT_FALSE(m_doc->ChangeAttrType("", "Integer"));
    EXPECT_FALSE(m_doc->ChangeAttrType("Src.Id", ""));
    m_view.m_hints.clear();
    ASSERT_TRUE(m_doc->ChangeAttrType("Src.Id", "Integer"));
    EXPECT_EQ(pCopy->m_sources[0].m_strAttrType, "Integer");
    EXPECT_EQ(pCopy->m_destination.m_strAttrType, "String");
    EXPECT_EQ(pWrite->m_destination.m_strAttrType, "Integer");
    EXPECT_EQ(pOther->m_sources[0].m_strAttrType, "String");
    std::vector<std::string> noticed;
    for (const RecordedHint& hint : m_view.m_hints) {
        EXPECT_EQ(hint.nHint, mapwright::HINT_OPERATION);
        EXPECT_EQ(hint.nNumber, 2);
        noticed.push_back(hint.text);
    }
    std::sort(noticed.begin(), noticed.end());
    EXPECT_EQ(noticed, (std::vector<std::string>{"Out.Id", "Src.Id"}));

    m_view.m_hints.clear();
    ASSERT_TRUE(m_doc->ChangeAttrType("Src.Id", "Integer")); // the same type: no change, no notice
    EXPECT_TRUE(m_view.m_hints.empty());
}

// The frame title from the map, its project and the modified flag.
TEST_F(DocEditTest, TitlesNameTheMapItsProjectAndTheChange)
{
    using mapwright::CMiscUtils;
    const struct {
        bool open;
        const char* project;
        bool modified;
        UINT format;
    } cases[] = {
        {true, "Shop", false, IDS_TITLE_PROJECT},
        {true, "Shop", true, IDS_TITLE_PROJECT_MODIFIED},
        {true, "", false, IDS_TITLE_FILE},
        {true, "", true, IDS_TITLE_FILE_MODIFIED},
        {false, "Shop", true, 0},
    };
    NewMap("Titled");
    for (const auto& c : cases) {
        m_doc->m_bMapOpen = c.open;
        m_doc->m_strProjectName = c.project;
        m_doc->SetModifiedFlag(c.modified ? TRUE : FALSE);
        m_doc->UpdateTitle();
        CString strExpected;
        if (c.format != 0) {
            strExpected = CMiscUtils::FormatResString(c.format, "Titled");
            strExpected.Replace("%2", c.project);
        }
        EXPECT_EQ(m_doc->GetTitle(), strExpected) << c.format;
    }
    // The texts themselves: the map first, then the project.
    EXPECT_EQ(CMiscUtils::FormatResString(IDS_TITLE_PROJECT_MODIFIED, "M").Find("M"), 0);
    EXPECT_NE(CMiscUtils::LoadResString(IDS_TITLE_PROJECT).Find("%2"), -1);
}

// The document's pictures: eleven 16x16 images, green transparent.
TEST_F(DocEditTest, TheDocumentsPicturesComeFromItsResources)
{
    CImageList& images = m_doc->GetOperationImages();
    ASSERT_EQ(images.GetImageCount(), 11);
    QImage strip(16 * 11, 16, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int i = 0; i < 11; ++i) {
        const QImage image = images.GetQImage(i, ILD_NORMAL);
        ASSERT_EQ(image.size(), QSize(16, 16)) << i;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << i; // the green corner is not drawn
        painter.drawImage(16 * i, 0, image);
    }
    painter.end();
    // The check (4) and the deletion (5) pictures are drawn where expected.
    EXPECT_EQ(qAlpha(images.GetQImage(4, ILD_NORMAL).pixel(6, 12)), 255);
    EXPECT_EQ(qAlpha(images.GetQImage(5, ILD_NORMAL).pixel(7, 7)), 255);
    strip.scaled(strip.size() * 4).save(QString::fromStdString(testing::TempDir() + "docpictures.png"));
}

// The map file's failures are clear and lose nothing: a file that does not
// parse, a folder that does not exist, a file that is no map at all.
TEST_F(DocEditTest, MapFileFailuresLeaveTheHeldDocument)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "mapfiles";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(folder / name) << text;
        return CString((folder / name).string().c_str());
    };
    const CString strBroken = write("broken.xml", "<?xml version=\"1.0\"?>\n<NativeMap><unclosed></NativeMap>\n");
    const CString strNotXml = write("notxml.map", "just text\n");
    const CString strMissing((folder / "absent.xml").string().c_str());
    const CString strNoFolder((folder / "no" / "such" / "folder" / "map.xml").string().c_str());

    mapwright::CZTMapDocument document;
    document.CreateNew("Kept");
    const CString strGood((folder / "good.xml").string().c_str());
    ASSERT_TRUE(document.SaveToFile(strGood));

    for (const CString& strPath : {strBroken, strNotXml, strMissing}) {
        CMessageBoxScript boxes;
        EXPECT_FALSE(document.LoadFromFile(strPath)) << strPath.GetString();
        EXPECT_GE(boxes.GetCount(), 1) << strPath.GetString(); // said, not silent
        CMapProperties properties;
        CBusObjs busObjs;
        COperations operations;
        CUserMsgs messages;
        ASSERT_TRUE(document.ReadModel(properties, busObjs, operations, messages)) << strPath.GetString();
        EXPECT_EQ(properties.m_strName, "Kept") << strPath.GetString();
    }

    {
        CMessageBoxScript boxes;
        EXPECT_FALSE(document.SaveToFile(strNoFolder));
        EXPECT_GE(boxes.GetCount(), 1);
        EXPECT_FALSE(std::filesystem::exists(strNoFolder.GetString()));
    }

    // Peeking: a file that is no XML, or is not there, gives false and
    // leaves the texts; a map that would not validate is still read.
    CString strName = "before", strVersion = "before";
    for (const CString& strPath : {strNotXml, strMissing, strBroken}) {
        CMessageBoxScript boxes;
        EXPECT_FALSE(mapwright::CZTMapDocument::PeekFile(strPath, strName, strVersion)) << strPath.GetString();
        EXPECT_EQ(strName, "before");
        EXPECT_EQ(strVersion, "before");
    }
    CMessageBoxScript quiet;
    ASSERT_TRUE(mapwright::CZTMapDocument::PeekFile(strGood, strName, strVersion));
    EXPECT_EQ(strName, "Kept");
    EXPECT_FALSE(strVersion.IsEmpty());
    const CString strLoose = write("loose.xml", "<?xml version=\"1.0\"?>\n<NativeMap Name=\"Loose\" "
                                                "FormatVersion=\"1.0.0\"><NotInTheDtd/></NativeMap>\n");
    ASSERT_TRUE(mapwright::CZTMapDocument::PeekFile(strLoose, strName, strVersion));
    EXPECT_EQ(strName, "Loose");
    EXPECT_EQ(strVersion, "1.0.0");
    std::filesystem::remove_all(folder);
}

} // namespace
