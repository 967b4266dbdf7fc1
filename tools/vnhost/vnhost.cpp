// The stand-in host program: runs one script file in an engine named "main", then prints what
// the host was asked to do (the host log) and the script's outcome.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "VlCore.h"
#include "VlScript.h"
#include "base/EventLoop.h"
#include "base/HostLog.h"
#include "kelcore/utility/ReplaceInString.h"
#include "kelcore/utility/StringConversion.h"

namespace {

bool readFile(char const* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: vnhost SCRIPT [ARGS...]\n";
        return 2;
    }
    std::string source;
    if (!readFile(argv[1], source)) {
        std::cerr << "vnhost: cannot read " << argv[1] << "\n";
        return 2;
    }
    // Arguments go into the script's placeholders %1, %2, ...
    std::vector<kelcore::UTF16String> args;
    for (int i = 2; i < argc; ++i)
        args.push_back(kelcore::utility::UTF8to16(argv[i]));
    kelcore::UTF16String text = kelcore::utility::UTF8to16(source);
    if (!args.empty())
        text = kelcore::utility::ReplaceInString(text, args);

    VlCore::InitTerm::init();
    VlScript::InitTerm::init();
    VlScript::Engine* engine = VlScript::Engine::createEngine(0x10000);
    engine->setName(VlCore::String("main"));

    VlCore::Variant result;
    int code = engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult, VlCore::String(argv[1]));
    host::EventLoop::Instance().RunPending();
    engine->idle();

    std::ostringstream outcome;
    if (code == 0)
        outcome << "result: " << result.toString().encode();
    else
        outcome << "error: " << engine->getLastError().getFullText().encode();

    std::cout << "host log:\n";
    host::HostLog::Instance().Print(std::cout);
    std::cout << outcome.str() << "\n";

    VlScript::InitTerm::exit();
    VlCore::InitTerm::exit();
    return code == 0 ? 0 : 1;
}
