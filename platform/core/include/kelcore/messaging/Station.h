#pragma once

#include <cstddef>
#include <string>

#include "kelcore/messaging/Listener.h"
#include "kelcore/messaging/Message.h"

namespace kelcore::messaging {

// Stations are named; station constants are "char const* const kStation_X".
using StationName = std::string;

// Stations and their listeners are process-wide and guarded by one lock; listeners run on the
// caller's thread without that lock held.
void CreateStation(StationName const& station);
// Drops the station and its subscriptions; a broadcast in progress on it stops.
void DisposeStation(StationName const& station);
bool StationExists(StationName const& station);
// How many listeners the station has now; 0 for one that does not exist.
std::size_t ListenerCount(StationName const& station);

// Adding to a station that does not exist creates it. A listener is on a station at most once:
// adding it again changes nothing. Removing a listener that is not there does nothing.
void AddListener(StationName const& station, Listener* listener);
void RemoveListener(StationName const& station, Listener* listener);

// Delivers synchronously: every listener of the station has handled the message when this
// returns. Listeners are called in the order they were added, from a list taken when the
// broadcast starts; one that is removed or destroyed before its turn is skipped, one added
// meanwhile first hears the next broadcast. Listeners may broadcast again from inside.
// A station that does not exist has no listeners.
void BroadcastMessage(StationName const& station, Message const& message);

// Queues a copy of the message for the host's UI thread (UIThreadQueue) and returns at once;
// the copy is broadcast on the station when the host's event loop dispatches it. Thread-safe.
// The flag is the host's delivery hint; this host has one FIFO queue, so it does not change
// the order.
void PostMessageToUIThread(StationName const& station, Message const& message, bool flag);

}  // namespace kelcore::messaging
