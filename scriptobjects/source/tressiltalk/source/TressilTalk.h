#pragma once

namespace VlObjects {

// One messaging endpoint. Its records (message, header, handler, address) are nested
// classes, each defined in a header of its own.
class TressilTalk {
public:
    class Header;
    class Message;
    class MsgHandler;
    class Specifier;
};

}  // namespace VlObjects
