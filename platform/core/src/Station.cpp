/*
 * Delivers messages from named stations to the listeners subscribed to them. One registry behind a
 * mutex holds the subscriptions; a broadcast works from a copy of a station's list and rechecks
 * each entry just before calling it, with the mutex released. Posting clones the message and
 * queues the same broadcast for the UI thread. A listener removes itself from all stations when it
 * is destroyed.
 */
#include "kelcore/messaging/Station.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "kelcore/messaging/UIThreadQueue.h"

namespace kelcore::messaging {
namespace {

// Each subscription has its own serial number, so a broadcast can tell whether the
// subscription it took in its list still stands, even when a listener at the same address
// has been destroyed and another one added meanwhile.
struct Subscription {
    Listener* listener;
    std::uint64_t serial;
};

// Methods here take the mutex themselves, and it is not recursive, so none may call another
// locking method while holding it.
class StationRegistry {
public:
    static StationRegistry& Instance()
    {
        static StationRegistry* registry = new StationRegistry;  // listeners may outlive statics
        return *registry;
    }

    void Create(StationName const& station)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // operator[] inserts an empty list if the station is new and leaves existing subscriptions
        // alone.
        mStations[station];
    }

    void Dispose(StationName const& station)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Drops the subscriptions along with the station, so a broadcast in progress skips the
        // listeners it has not reached yet.
        mStations.erase(station);
    }

    bool Exists(StationName const& station) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStations.count(station) != 0;
    }

    void Add(StationName const& station, Listener* listener)
    {
        if (!listener)
            return;
        std::lock_guard<std::mutex> lock(mMutex);
        // Adding to an unknown station creates it.
        auto& subscriptions = mStations[station];
        // A listener is kept at most once per station, so adding it again neither doubles its
        // messages nor changes its serial.
        bool const present = std::any_of(subscriptions.begin(), subscriptions.end(),
            [listener](Subscription const& s) { return s.listener == listener; });
        if (!present)
            subscriptions.push_back({listener, ++mLastSerial});
    }

    void Remove(StationName const& station, Listener* listener)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mStations.find(station);
        if (found != mStations.end())
            Erase(found->second, listener);
    }

    void RemoveEverywhere(Listener* listener)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (auto& station : mStations)
            Erase(station.second, listener);
    }

    // Returns a copy, so listeners may subscribe or unsubscribe during a broadcast without
    // disturbing the loop over it. An unknown station gives an empty list.
    std::vector<Subscription> Snapshot(StationName const& station) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mStations.find(station);
        return found == mStations.end() ? std::vector<Subscription>() : found->second;
    }

    // Compares serials rather than addresses: if the listener with serial 5 is removed and added
    // again as 6, a broadcast holding 5 gets false.
    bool StillSubscribed(StationName const& station, std::uint64_t serial) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mStations.find(station);
        if (found == mStations.end())
            return false;
        return std::any_of(
            found->second.begin(), found->second.end(), [serial](Subscription const& s) { return s.serial == serial; });
    }

private:
    static void Erase(std::vector<Subscription>& subscriptions, Listener* listener)
    {
        subscriptions.erase(std::remove_if(subscriptions.begin(), subscriptions.end(),
                                [listener](Subscription const& s) { return s.listener == listener; }),
            subscriptions.end());
    }

    mutable std::mutex mMutex;
    std::map<StationName, std::vector<Subscription>> mStations;
    // Grows by one per new subscription across all stations and is never reset, so serials are not
    // reused even after a station is disposed.
    std::uint64_t mLastSerial = 0;
};

}  // namespace

Listener::~Listener()
{
    StationRegistry::Instance().RemoveEverywhere(this);
}

void CreateStation(StationName const& station)
{
    StationRegistry::Instance().Create(station);
}
void DisposeStation(StationName const& station)
{
    StationRegistry::Instance().Dispose(station);
}
bool StationExists(StationName const& station)
{
    return StationRegistry::Instance().Exists(station);
}

// Gives 0 both for an unknown station and for one without listeners; StationExists tells them
// apart.
std::size_t ListenerCount(StationName const& station)
{
    return StationRegistry::Instance().Snapshot(station).size();
}

void AddListener(StationName const& station, Listener* listener)
{
    StationRegistry::Instance().Add(station, listener);
}

void RemoveListener(StationName const& station, Listener* listener)
{
    StationRegistry::Instance().Remove(station, listener);
}

void BroadcastMessage(StationName const& station, Message const& message)
{
    StationRegistry& registry = StationRegistry::Instance();
    // Listeners are called in the order they subscribed. One added during the broadcast is not in
    // the copy and first hears the next message.
    for (Subscription const& subscription : registry.Snapshot(station)) {
        if (registry.StillSubscribed(station, subscription.serial))
            subscription.listener->ListenToMessage(message);
    }
}

void PostMessageToUIThread(StationName const& station, Message const& message, bool /*flag*/)
{
    // The queued call may run after the caller's message is gone, so it shares ownership of a
    // clone.
    std::shared_ptr<Message const> copy(message.Clone());
    // The station is captured by value, and its listeners are looked up when the call runs, not
    // when it is posted.
    UIThreadQueue::Instance().Push([station, copy] { BroadcastMessage(station, *copy); });
}

}  // namespace kelcore::messaging
