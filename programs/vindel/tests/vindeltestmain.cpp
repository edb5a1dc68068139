// Test main of Vindel's tests: a short private temporary folder (socket
// paths are limited to 107 bytes) that the started servers inherit, and no
// session runtime folder, so that the per-user socket folder lies in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    char dir[] = "/tmp/vindelXXXXXX";
    if (::mkdtemp(dir) == nullptr)
        return 1;
    ::setenv("TMPDIR", dir, 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    const std::string folder = dir;
    std::system(("rm -rf '" + folder + "'").c_str());
    return rc;
}
