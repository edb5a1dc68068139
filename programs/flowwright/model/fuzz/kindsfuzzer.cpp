// Flowwright's component kinds under libFuzzer: the bytes loaded as the
// archive form of a Flowwright model (the kit's form with the kinds' parts).
// A stream that loads is saved; what is saved must load again and save the
// same bytes. A refused stream leaves the model empty. Every input gets a
// fresh host (its own UID generator and colours), as one open template.
// With SUITE_FUZZ_WRITE_SEEDS=<folder> the target first writes its seeds
// there: diagrams built as the program builds them.
#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/cztsymdecision.h>
#include <flowwrightmodel/cztuniqid.h>

#include <afx/fuzzwidgets.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace flowwright;

// Checks that a diagram survives loading and saving, with no comparison against the raw input: the
// first save sets the form and the second load must reproduce it. LLVMFuzzerInitialize runs once,
// before any input, and can write seed files; LLVMFuzzerTestOneInput then runs for each input.
// Both build a CFuzzHost before the model that relies on it. A broken expectation ends in Fail,
// whose abort makes libFuzzer report a crash and keep the input.
[[noreturn]] void Fail(const char* pszWhy)
{
    std::fprintf(stderr, "flowwright kinds archive: %s\n", pszWhy);
    std::abort();
}

// Registers itself for its own lifetime and puts the former host back, so hosts may nest but must
// end in reverse order, as stack objects do. The members exist before the constructor body
// registers the host, and outlive the destructor body that withdraws it.
class CFuzzHost : public CFlowwrightHost {
public:
    CFuzzHost() { m_pPrevious = SetFlowwrightHost(this); }
    ~CFuzzHost() override { SetFlowwrightHost(m_pPrevious); }
    CFuzzHost(const CFuzzHost&) = delete;
    CFuzzHost& operator=(const CFuzzHost&) = delete;
    CZTUniqID& GetUniqID() override { return m_uniqID; }
    CDiagramColors& GetDiagramColors() override { return m_colors; }

private:
    CZTUniqID m_uniqID;
    CDiagramColors m_colors;
    CFlowwrightHost* m_pPrevious = nullptr;
};

template <class T> T* MakeSymbol(CFlowwrightModel& model, int x, int y, long nUID, const char* pszLabel)
{
    auto* p = new T;
    if (!p->CreateShape() || !p->InitSymbol())
        Fail("a seed symbol was refused");
    // The shape has a position of its own once created, so the move is a difference: with left at
    // 10 and x at 100 it shifts by 90, and the corner lands on x, y.
    const CRect b = p->GetBounds();
    p->Translate(x - b.left, y - b.top);
    p->SetUID(nUID);
    p->SetLabel(pszLabel);
    model.InsertComponent(p);
    return p;
}

void WriteSeed(const std::string& folder, const char* pszName, CFlowwrightModel& model)
{
    const std::vector<BYTE> bytes = model.SaveToBytes();
    // Binary mode keeps bytes equal to a newline from being translated on Windows. The folder must
    // already exist, as the stream creates only the file.
    std::ofstream out(folder + "/" + pszName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteSeeds(const std::string& folder)
{
    {
        // Each seed has its own block, so its model goes before its host and the next diagram can
        // number its symbols from 1 again.
        CFuzzHost host;
        CFlowwrightModel model;
        WriteSeed(folder, "empty.fwk", model);
    }
    {
        CFuzzHost host;
        CFlowwrightModel model;
        auto* pStart = MakeSymbol<CZTSymStart>(model, 100, 0, 1, "Orders order");
        auto* pAction = MakeSymbol<CZTSymAction>(model, 80, 100, 2, "Check order");
        pAction->m_strCodeFragment = "order.check();";
        MakeSymbol<CZTSymEndSuccess>(model, 100, 200, 3, "Done");
        auto* pLink = new CZTLinkTransition;
        pLink->InitLink();
        pLink->m_strCondition = "x > 1";
        // Tail first, then head. The centres are read only after both symbols stand in their final
        // places; read earlier, the line would miss the ports it is attached to below.
        const CPoint t[] = {pStart->GetPort(0)->GetCenter(), pAction->GetPort(0)->GetCenter()};
        pLink->BuildLine(false, t, 2);
        pLink->AttachEnd(CODLinkComponent::tail, pStart->GetPort(0));
        pLink->AttachEnd(CODLinkComponent::head, pAction->GetPort(0));
        pLink->SetUID(4);
        model.InsertComponent(pLink);
        WriteSeed(folder, "transition.fwk", model);
    }
    {
        CFuzzHost host;
        CFlowwrightModel model;
        auto* pAction = MakeSymbol<CZTSymAction>(model, 80, 100, 1, "Check order");
        auto* pDecision = MakeSymbol<CZTSymDecision>(model, 80, 300, 2, "Amount");
        // Only slots 0 and 6 are filled, which gives the seed a conditional branch, a default
        // branch with no condition, and slots left as set-up made them.
        pDecision->m_branches[0] = {CDecisionBranchInfo::kNormal, "amount > 100", "Large order", "large", ""};
        pDecision->m_branches[6] = {CDecisionBranchInfo::kDefault, "", "Every other order", "other", ""};
        auto* pIterator = MakeSymbol<CZTSymIterator>(model, 300, 200, 3, "Each line");
        pIterator->m_nType = CZTSymIterator::kTypeLoop;
        pIterator->m_strIteratorVariable = "i";
        MakeSymbol<CZTSymSplit>(model, 300, 0, 4, "split");
        MakeSymbol<CZTSymJoin>(model, 300, 100, 5, "join");
        MakeSymbol<CZTSymSubdiagram>(model, 500, 200, 6, "Ship");
        MakeSymbol<CZTSymBreak>(model, 500, 300, 7, "");
        MakeSymbol<CZTSymEndFailure>(model, 500, 100, 8, "Failed");
        auto* pService = new CZTLinkService;
        pService->InitLink();
        // Built by hand because MakeSymbol would insert the call into the model as a component of
        // its own, while here it becomes a child of its link.
        auto* pCall = new CZTSymServiceCall;
        if (!pCall->CreateShape() || !pCall->InitSymbol())
            Fail("the seed service call was refused");
        // Unlike in MakeSymbol, this is a plain offset from where set-up left the shape, not a
        // target corner.
        pCall->Translate(700, 300);
        pCall->SetUID(9);
        pCall->SetLabel("Orders.Create");
        pCall->m_strRegVerb = "Create";
        pCall->m_correlation = {{"OrderId", "orderId"}};
        pService->AppendChild(pCall);
        const CPoint s[] = {pAction->GetPort(3)->GetCenter(), pCall->GetPort(0)->GetCenter()};
        pService->BuildLine(false, s, 2);
        pService->AttachEnd(CODLinkComponent::tail, pAction->GetPort(3));
        pService->AttachEnd(CODLinkComponent::head, pCall->GetPort(0));
        pService->SetUID(10);
        model.InsertComponent(pService);
        WriteSeed(folder, "kinds.fwk", model);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The kinds draw on the kit's scene; boxes (a component refused for
    // want of a UID) are answered at once.
    afxfuzz::StartWidgets(argc, argv);
    if (const char* pszFolder = std::getenv("SUITE_FUZZ_WRITE_SEEDS"))
        WriteSeeds(pszFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFuzzHost host;
    CFlowwrightModel first;
    if (!first.LoadFromBytes(data, size)) {
        if (first.GetComponentCount() != 0)
            Fail("a refused stream left components");
        return 0;
    }
    const std::vector<BYTE> saved = first.SaveToBytes();
    if (saved.empty())
        return 0; // a component the host could give no UID is not stored
    // Takes over as the process's host until the function returns, so the second load starts with
    // an unused UID generator instead of one the first load has already drawn on. The first model
    // is only counted from here on, not saved again.
    CFuzzHost again;
    CFlowwrightModel second;
    if (!second.LoadFromBytes(saved.data(), saved.size()))
        Fail("the saved form was refused");
    // Compared before the bytes, so that a lost or added component is reported as such and not as
    // a general difference.
    if (second.GetComponentCount() != first.GetComponentCount())
        Fail("the component count changed on the way round");
    if (second.SaveToBytes() != saved)
        Fail("the saved form changed on the way round");
    return 0;
}
