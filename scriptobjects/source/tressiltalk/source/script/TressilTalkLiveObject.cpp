/*
 * Gives scripts a message object whose properties are the fields of a message record, converted to
 * and from UTF-8 on each access. send picks an endpoint, numbers the record, registers handlers
 * for the replies and then dispatches it, while sendResult answers the record through the default
 * endpoint. The record is either created and owned here or borrowed from the caller, and
 * mOwnsMessage decides whether the destructor deletes it. The headers object points into the same
 * record, so it has to be replaced whenever the record is.
 */
#include "TressilTalkLiveObject.h"

#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkHeaderObject.h"
#include "TressilTalkLiveObjectFactory.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMessageHandlers.h"
#include "TressilTalkText.h"
#include "VlScript/Engine.h"

namespace VlObjects {

using namespace VlCore;

namespace {

// The ids tie these names to the cases in get, put and call. "headers" has a case in get only, so
// an assignment to it ends up in the base class.
LivePropertyInfo const properties[] = {
    {"sender", TressilTalkLiveObject::kSender, 0x42, "string"},
    {"target", TressilTalkLiveObject::kTarget, 0x42, "string"},
    {"timeout", TressilTalkLiveObject::kTimeout, 0x42, "number"},
    {"type", TressilTalkLiveObject::kType, 0x42, "string"},
    {"body", TressilTalkLiveObject::kBody, 0x42, "string"},
    {"headers", TressilTalkLiveObject::kHeaders, 0x41, "TressilTalkHeaders"},
    {"send", TressilTalkLiveObject::kSend, 0x45, "boolean,timeout:number,launchParams:string"},
    {"sendResult", TressilTalkLiveObject::kSendResult, 0x45, "boolean,result:any"},
    {"pump", TressilTalkLiveObject::kPump, 0x45, "boolean"},
    {nullptr, 0, 0, nullptr},
};

// The reply kinds a message object may ask for, in the order they are offered.
char const* const kReplyKinds[] = {TressilTalkData::kTypeReceived, TressilTalkData::kTypeResult,
    TressilTalkData::kTypeError, TressilTalkData::kTypeTimeout, TressilTalkData::kTypeLaunched};

// Peers expect every backslash of a script body doubled.
SoString doubledBackslashes(SoString const& text)
{
    // Copies byte by byte: a, backslash, b (3 bytes) becomes a, backslash, backslash, b (4 bytes).
    // This is sound for UTF-8, where the backslash byte never occurs inside a longer character.
    SoString out;
    char const* p = text.text();
    for (long i = 0; i < text.length(); ++i) {
        out.append(p + i, 1);
        if (p[i] == '\\')
            out.append("\\", 1);
    }
    return out;
}

bool isVorlang(SoString const& type)
{
    return TressilTalkData::sameText(type, TressilTalkData::kTypeVorlang);
}

}  // namespace

TressilTalkLiveObject::TressilTalkLiveObject(TressilTalk::Message* message)
    : LiveObject("TressilTalk")
    , mMessage(message)
    , mHeaders(nullptr)
    , mEncoder(Encoder::find("UTF-8"))
    , mOwnsMessage(message == nullptr)
    , mProperties(properties)
{
    // mOwnsMessage was set from the argument in the initializer list, so it is true exactly when
    // the record is created here.
    if (mMessage == nullptr)
        mMessage = new TressilTalk::Message();
    setPropertyManager(&mProperties);
}

TressilTalkLiveObject::~TressilTalkLiveObject()
{
    // The class object derives from this class, so this destructor runs for it as well. Its record
    // lists are already destroyed by then, which is why it must not call removeDependency on
    // itself.
    if (TressilTalkLiveObjectFactory* factory = TressilTalkLiveObjectFactory::get())
        if (factory != this)
            factory->removeDependency(this, true);
    if (mHeaders != nullptr)
        mHeaders->release();
    if (mOwnsMessage)
        delete mMessage;
}

void TressilTalkLiveObject::detachFromMessage()
{
    // An owned record is kept with its contents, which also makes a second call harmless. A
    // borrowed one is left undeleted, because it belongs to whoever passed it in.
    if (mOwnsMessage)
        return;
    mMessage = new TressilTalk::Message();
    mOwnsMessage = true;
    // The headers object still points to the old record. Clearing the pointer makes the next read
    // of "headers" build one for the new record.
    if (mHeaders != nullptr) {
        mHeaders->release();
        mHeaders = nullptr;
    }
}

String TressilTalkLiveObject::decode(SoString const& text) const
{
    String out;
    out.decode(text.text(), std::size_t(text.length()), mEncoder);
    return out;
}

SoString TressilTalkLiveObject::encode(Variant const& value) const
{
    std::string const bytes = value.getString().encode(mEncoder);
    return SoString(bytes.c_str(), long(bytes.size()));
}

int TressilTalkLiveObject::get(std::int32_t id, Variant& result, Error* error)
{
    // TressilTalkLiveObjectFactory sets its record to null; the same test in get, put and call
    // sends such an object to the base class instead of through a null pointer.
    if (mMessage == nullptr)
        return LiveObject::get(id, result, error);
    switch (id) {
    case kSender:
        result.setString(decode(mMessage->mSender));
        break;
    case kTarget:
        result.setString(decode(mMessage->mTarget));
        break;
    case kType:
        result.setString(decode(mMessage->mType));
        break;
    case kBody:
        result.setString(decode(mMessage->mBody));
        break;
    case kTimeout:
        result.setInteger(std::int32_t(mMessage->mTimeout));
        break;
    case kHeaders:
        // Created on the first read and then kept, so repeated reads give a script the same object
        // until the record is replaced.
        if (mHeaders == nullptr)
            mHeaders = new HeaderObject(mMessage);
        result.setLiveObject(mHeaders);
        break;
    default:
        return LiveObject::get(id, result, error);
    }
    return setError(0, id, error);
}

int TressilTalkLiveObject::put(std::int32_t id, Variant const& value, Error* error)
{
    if (mMessage == nullptr)
        return LiveObject::put(id, value, error);
    switch (id) {
    case kSender:
        mMessage->mSender = encode(value);
        break;
    case kTarget:
        mMessage->mTarget = encode(value);
        break;
    case kType:
        mMessage->mType = encode(value);
        break;
    case kBody:
        mMessage->mBody = encode(value);
        break;
    case kTimeout:
        mMessage->mTimeout = value.getInteger();
        break;
    default:
        return LiveObject::put(id, value, error);
    }
    return setError(0, id, error);
}

int TressilTalkLiveObject::call(std::int32_t id, Array const& arguments, Variant& result, Error* error)
{
    if (mMessage == nullptr)
        return LiveObject::call(id, arguments, result, error);
    switch (id) {
    case kSend:
        send(arguments, result);
        break;
    case kSendResult:
        result.setBool(sendResult(arguments[0]));
        break;
    case kPump:
        result.setBool(TressilTalk::pump(TressilTalk::kBoth, TressilTalk::getSharedContext()));
        break;
    default:
        return LiveObject::call(id, arguments, result, error);
    }
    return setError(0, id, error);
}

bool TressilTalkLiveObject::send(Array const& arguments, Variant& result)
{
    TressilTalkContext* context = TressilTalk::getSharedContext();
    // A sender set by the script selects the endpoint of that name; an empty one selects the
    // default endpoint of the context.
    TressilTalk* endpoint
        = mMessage->mSender.length() != 0 ? TressilTalk::get(mMessage->mSender, context) : TressilTalk::get(context);
    if (endpoint == nullptr)
        return false;
    long const waitSeconds = arguments.length() > 0 ? arguments[0].getInteger() : 0;
    SoString launchParams;
    if (arguments.length() > 1)
        launchParams = encode(arguments[1]);

    // Number and type must be settled before the loop below passes the record to addHandler. The
    // number is drawn anew on each send, even when the same object is sent twice.
    if (context != nullptr)
        mMessage->mSerialNumber = context->getNextSerialNumber();
    if (mMessage->mType.length() == 0)
        mMessage->mType.assign(TressilTalkData::kTypeVorlang);
    // The doubling is meant for the peer only, so the script's body is saved here and put back
    // after the send. Otherwise a second send would double again, and one backslash would grow to
    // two and then to four.
    SoString const body = mMessage->mBody;
    if (isVorlang(mMessage->mType))
        mMessage->mBody = doubledBackslashes(body);
    // Emptied before the handlers are added, so that no request from an earlier send of this
    // record carries over.
    mMessage->mResponseRequest = SoString();
    // Reply handlers belong to an engine; without a current one the message still goes out, but no
    // handler is added for it.
    if (VlScript::Engine* engine = VlScript::Engine::getCurrent())
        for (char const* kind : kReplyKinds)
            addHandler(engine, this, *mMessage, SoString(kind), endpoint);

    bool const sent
        = endpoint->send(*mMessage, true, waitSeconds, launchParams.length() != 0 ? &launchParams : nullptr);
    mMessage->mBody = body;
    result.setBool(sent);
    return sent;
}

bool TressilTalkLiveObject::sendResult(Variant const& value)
{
    // The answer goes through the default endpoint, whatever mSender says. Only the local text is
    // doubled, so the body of the record stays as it is.
    TressilTalk* endpoint = TressilTalk::get(TressilTalk::getSharedContext());
    if (endpoint == nullptr)
        return false;
    SoString text = encode(value);
    if (isVorlang(mMessage->mType))
        text = doubledBackslashes(text);
    return endpoint->sendResult(*mMessage, text);
}

int TressilTalkLiveObject::initialize(Array const& arguments, Error* error)
{
    // Only an object with its own record can be filled from a URL, given as the first argument; a
    // borrowed record is not overwritten here.
    if (!mOwnsMessage || arguments.length() == 0)
        return LiveObject::initialize(arguments, error);
    return initializeFromURL(arguments[0], error);
}

bool TressilTalkLiveObject::hasPendingResponses(VlScript::Engine* engine)
{
    // Without a registered class object there are no pending counts, so the answer is false.
    TressilTalkLiveObjectFactory* factory = TressilTalkLiveObjectFactory::get();
    return factory != nullptr && factory->getPendingResponses(engine) != 0;
}

}  // namespace VlObjects
