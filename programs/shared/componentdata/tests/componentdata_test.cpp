// The shared component data: the class record read once there is an owner.
// The label texts and the find and replace passes are the models' tests
// (Flowwright's and Flowconvert's components).
#include <suitecomponentdata/ccomponentdata.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using suite::ComponentInfo;

constexpr int kKindStep = 1;
constexpr int kKindFixed = 2;
constexpr int kKindLink = 3;

// Data whose owner's record is given; kind 3 is a link, kind 2's label is
// made from other settings.
class CRecordData : public suite::CComponentData {
public:
    explicit CRecordData(const ComponentInfo* pInfo) : CComponentData(kKindStep), m_pInfo(pInfo) {}
    long GetUID() override { return 12; }
    int m_nLoaded = 0;

protected:
    const ComponentInfo* OwnerInfo() const override { return m_pInfo; }
    void OnDefaultsLoaded() override { ++m_nLoaded; }
    bool IsLinkKind(int nKind) const override { return nKind == kKindLink; }
    bool IsLabelMadeElsewhere(int nKind) const override { return nKind == kKindFixed; }

private:
    const ComponentInfo* m_pInfo;
};

TEST(ComponentData, TheRecordIsReadOnceThereIsOne)
{
    CRecordData none(nullptr);
    EXPECT_EQ(none.GetKind(), kKindStep) << "the default kind until there is a record";
    EXPECT_EQ(none.GetTypeName(), "");
    EXPECT_EQ(none.m_nLoaded, 0);

    const ComponentInfo info{kKindLink, "LinkTransition", 0, 7};
    CRecordData link(&info);
    EXPECT_EQ(link.GetKind(), kKindLink);
    EXPECT_EQ(link.GetLabelOffset(), 7);
    EXPECT_EQ(link.GetName(), "LinkTransition_12");
    EXPECT_EQ(link.m_nLoaded, 1) << "read once";
}

} // namespace
