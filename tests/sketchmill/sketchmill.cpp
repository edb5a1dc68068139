// The stand-in Sketchmill, a test double of the outside converter of older
// diagram data: "sketchmill <file>.OD1" writes the old diagram text beside
// it as "<file>.TXT" and ends with 0.
//
// The older data is our own fixture format: a first line "SKETCHMILL OD1",
// then the old diagram text, each line prefixed with "| ". Lines that begin
// with "@" steer the double for tests: "@exit N" ends with status N before
// anything is written, "@sleep N" waits N seconds first. Anything else (no
// first line, a line without its prefix) ends with status 2 and a message
// on standard error. With SKETCHMILL_LOG set, the path it was given is
// appended to that file first (a test sees what it was handed).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: sketchmill <file>.OD1\n";
        return 2;
    }
    const std::string input = argv[1];
    if (const char* pszLog = std::getenv("SKETCHMILL_LOG"))
        std::ofstream(pszLog, std::ios::app) << input << "\n";
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "sketchmill: cannot read " << input << "\n";
        return 2;
    }
    std::string line;
    if (!std::getline(in, line) || line != "SKETCHMILL OD1") {
        std::cerr << "sketchmill: " << input << " holds no older diagram data\n";
        return 2;
    }
    std::vector<std::string> text;
    while (std::getline(in, line)) {
        if (line.rfind("@exit ", 0) == 0)
            return std::atoi(line.c_str() + 6);
        if (line.rfind("@sleep ", 0) == 0) {
            // Bounded, so that a forgotten double ends by itself.
            const int nSeconds = std::atoi(line.c_str() + 7);
            std::this_thread::sleep_for(std::chrono::seconds(nSeconds > 0 && nSeconds < 120 ? nSeconds : 1));
            continue;
        }
        if (line.rfind("| ", 0) != 0 && line != "|") {
            std::cerr << "sketchmill: a line of " << input << " is not diagram data\n";
            return 2;
        }
        text.push_back(line.size() > 2 ? line.substr(2) : std::string());
    }
    const size_t nSlash = input.rfind('/');
    const size_t nDot = input.rfind('.');
    const std::string base =
        nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash) ? input.substr(0, nDot) : input;
    std::ofstream out(base + ".TXT", std::ios::binary | std::ios::trunc);
    for (const std::string& textLine : text)
        out << textLine << "\n";
    out.close();
    if (!out) {
        std::cerr << "sketchmill: cannot write " << base << ".TXT\n";
        return 3;
    }
    return 0;
}
