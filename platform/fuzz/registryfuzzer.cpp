// Parses arbitrary bytes as the registry store's text form, writes the tree
// back out and parses that again: the second tree must equal the first, and
// writing it must give the same text (the store rewrites its file from the
// tree on every change, so a lossy cycle would corrupt users' settings).
#include "regstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using win_internal::kRegRootCount;
using win_internal::RegNode;
using win_internal::RegTree;

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "registry text round trip: %s\n--- written text ---\n%s\n", what, text.c_str());
    std::abort();
}

bool SameValues(const RegNode& a, const RegNode& b)
{
    if (a.values.size() != b.values.size())
        return false;
    for (size_t i = 0; i < a.values.size(); ++i) {
        const auto& x = a.values[i];
        const auto& y = b.values[i];
        if (x.name != y.name || x.type != y.type || x.data != y.data)
            return false;
    }
    return true;
}

// Names, values and child order, compared with an explicit stack so that a
// deep tree does not exhaust the fuzzer's own stack.
bool SameTree(const RegTree& a, const RegTree& b)
{
    std::vector<std::pair<const RegNode*, const RegNode*>> todo;
    for (int r = 0; r < kRegRootCount; ++r)
        todo.emplace_back(&a.roots[static_cast<size_t>(r)], &b.roots[static_cast<size_t>(r)]);
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x->name != y->name || x->children.size() != y->children.size() || !SameValues(*x, *y))
            return false;
        for (size_t i = 0; i < x->children.size(); ++i)
            todo.emplace_back(x->children[i].get(), y->children[i].get());
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > (1u << 16))
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(pData), nSize);
    RegTree tree;
    win_internal::ParseRegistryText(text, tree);
    const std::string written = win_internal::FormatRegistryText(tree);

    RegTree again;
    const win_internal::RegParseResult result = win_internal::ParseRegistryText(written, again);
    if (result.badLines != 0)
        Fail("the written text has bad lines", written);
    if (!SameTree(tree, again))
        Fail("the tree read back differs", written);
    if (win_internal::FormatRegistryText(again) != written)
        Fail("writing the tree read back gives other text", written);
    return 0;
}
