/*
 * Implements process-wide services: notices to listeners, a stack of localizers, a lock, clocks
 * and the script path callback. The broadcaster, localizer stack and lock are function-local
 * statics, so each is built on first use. Text to localize is offered to the newest localizer
 * first and falls back to the default written inside the text itself.
 */
#include "Bridge.h"
#include "VlCore/Broadcaster.h"
#include "VlCore/Localizer.h"
#include "VlCore/Services.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace VlCore {

Listener::~Listener()
{
    // Leaves the list on destruction, so that later broadcasts do not call a dead object.
    Broadcaster::get().removeListener(this);
}

Broadcaster& Broadcaster::get()
{
    static Broadcaster broadcaster;
    return broadcaster;
}

void Broadcaster::addListener(Listener* listener)
{
    if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void Broadcaster::removeListener(Listener* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void Broadcaster::broadcast(std::uint32_t notice, void* data)
{
    // Over a copy: listeners may remove themselves while they are told.
    auto listeners = mListeners;
    // The search runs on the live list, so a listener removed by an earlier one is skipped; one
    // added during the round waits for the next broadcast.
    for (auto* listener : listeners)
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->notify(notice, data);
}

namespace {

std::vector<Localizer*>& localizers()
{
    static std::vector<Localizer*> stack;
    return stack;
}

std::recursive_mutex& coreLock()
{
    // Recursive, so a thread that already holds a Lock can construct another.
    static std::recursive_mutex lock;
    return lock;
}

auto const kStart = std::chrono::steady_clock::now();

}  // namespace

Localizer::~Localizer() = default;

bool Localizer::getZString(String& text, String const&, String const&)
{
    return text.length() < 3 || text.str().compare(0, 3, u"$$$") != 0;
}

String Localizer::getLocale()
{
    // LC_ALL, LC_MESSAGES, then LANG, without encoding or modifier ("de_DE.UTF-8" gives "de_DE").
    for (char const* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        char const* value = std::getenv(name);
        if (value && *value) {
            std::string locale = value;
            locale = locale.substr(0, locale.find_first_of(".@"));
            // Leaving the loop here means LC_ALL=C gives "en_US" even when LANG names another
            // locale.
            if (locale == "C" || locale == "POSIX")
                break;
            return String(locale);
        }
    }
    return String("en_US");
}

String Localizer::getCurrentScriptFilePath()
{
    Callbacks* callbacks = Callbacks::get();
    return callbacks ? callbacks->getScriptFilePath() : String();
}

void Localizer::push(Localizer* localizer)
{
    if (!localizer)
        return;
    // This reference keeps the localizer alive while it is on the stack; remove gives it back.
    localizer->addRef();
    localizers().push_back(localizer);
}

void Localizer::remove(Localizer* localizer)
{
    auto& stack = localizers();
    auto it = std::find(stack.begin(), stack.end(), localizer);
    if (it == stack.end())
        return;
    stack.erase(it);
    localizer->release();
}

String Localizer::localize(String const& text, String const& info)
{
    if (text.length() < 3 || text.str().compare(0, 3, u"$$$") != 0)
        return text;
    auto stack = localizers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        // Each localizer starts from the original text, so a failed attempt cannot pass altered
        // text on.
        String translated = text;
        if ((*it)->getZString(translated, (*it)->getLocale(), info))
            return translated;
    }
    // No localizer answered, so the part after the first '=' is used: "$$$/menu/open=Open" gives
    // "Open".
    auto pos = text.str().find(u'=');
    return pos == std::u16string::npos ? text : String(text.str().substr(pos + 1));
}

Lock::Lock()
{
    coreLock().lock();
}
Lock::~Lock()
{
    coreLock().unlock();
}

std::uint32_t Time::getTicks()
{
    auto elapsed = std::chrono::steady_clock::now() - kStart;
    // Sixtieths of a second since start-up: 500 ms gives 500 * 60 / 1000 = 30.
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() * 60 / 1000);
}

std::int64_t Time::getUTCMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Thread::sleep(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

String Callbacks::getScriptFilePath()
{
    return detail::currentScriptFile();
}

Callbacks* Callbacks::get()
{
    static Callbacks callbacks;
    return &callbacks;
}

Context* Context::get()
{
    static Context context;
    return &context;
}

}  // namespace VlCore
