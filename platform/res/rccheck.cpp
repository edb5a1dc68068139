// rccheck: compiles a resource script into a resource library.
//   rccheck <script.rc> <out.res>
// Exit status 0 on success, 1 with "file:line: message" on stderr when the
// script is wrong or the output cannot be written, 2 on bad usage.
#include "rcparser.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: rccheck <script.rc> <out.res>\n"
                   "Compiles a resource script into a resource library. Exit status 0 on success, 1 with\n"
                   "\"file:line: message\" on standard error when the script is wrong or the output cannot\n"
                   "be written, 2 on bad usage.\n",
                   stdout);
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: rccheck <script.rc> <out.res>\n";
        return 2;
    }
    try {
        rc::ResourceImage image;
        rc::RcParser parser(image);
        parser.ParseFile(argv[1]);
        image.WriteFile(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
