#pragma once

// Names and numbers of the message protocol.
namespace TressilTalkData {

// "No serial number"; where a serial filters, "any serial number".
const unsigned long TR_INVALID_MESSAGE_NUMBER = ~0UL;

const char* const TR_VERSION = "@TR>Version";
const char* const TR_TARGET = "Target";
const char* const TR_SENDER = "Sender";
const char* const TR_SENDER_ID = "Sender-ID";
const char* const TR_TIMEOUT = "Timeout";
const char* const TR_TYPE = "Type";
const char* const TR_RESPONSE_REQUEST = "Response-Request";
const char* const TR_TIMESTAMP = "Timestamp";
const char* const TR_SERIAL_NUMBER = "Serial-Number";
const char* const TR_RECEIVED = "Received";
const char* const TR_RESULT = "Result";
const char* const TR_ERROR = "Error";
const char* const TR_ERROR_CODE = "Error-Code";
const char* const TR_CONTENT_LENGTH = "Content-Length";
const char* const TR_DIGEST = "@TR>Digest";
const char* const TR_MD5 = "@TR>MD5";

// Marks the protocol's own header names.
const char* const kTRPrefix = "@TR>";
// Marks a custom header whose name would otherwise be read as a reserved one.
const char* const kHeaderPrefix = "@HDR>";
// The version line of older peers.
const char* const kOldVersionName = "Version";

const char* const kCurrentVersion = "2.05";
const char* const kOldestVersion = "1.0";
// The other version whose custom headers go unescaped.
const char* const kLegacyVersion = "2.0";

// Message types of the system itself; every other type is a user type.
const char* const kTypeVorlang = "Vorlang";
const char* const kTypeDebug = "Debug";
const char* const kTypeReceive = "Receive";
const char* const kTypeReceived = "Received";
const char* const kTypeResult = "Result";
const char* const kTypeError = "Error";
const char* const kTypeIdle = "Idle";
const char* const kTypeTimeout = "Timeout";
const char* const kTypeLog = "Log";
const char* const kTypeIgnore = "Ignore";
const char* const kTypeProcessed = "Processed";
const char* const kTypeLaunched = "Launched";
// Carries the launch options to an application that a launch is starting.
const char* const kTypeLaunchParams = "LaunchParams";

// A custom header telling which side watches a request for its time-out, and its values.
const char* const kTimeoutDetectorHeader = "TIMEOUT_DETECTOR";
const char* const kDetectorIsSender = "SENDER";
const char* const kDetectorIsTarget = "TARGET";

// Suffixes of the specifiers of a background thread's endpoint and of the ping stream.
const char* const kThreadSuffix = "thread";
const char* const kPingStreamSuffix = "ping";

// Words of the background thread's ping protocol: keys of the ping table, the
// answers of a thread, and the observer keys diagnostics are forwarded under.
const char* const kPingType = "ping";
const char* const kPingEchoRequest = "ECHO_REQUEST";
const char* const kPingEchoResponse = "ECHO_RESPONSE";
const char* const kPingMain = "MAIN";
const char* const kPingStatus = "STATUS";
const char* const kPingIdle = "IDLE";
const char* const kPingPumping = "PUMPING";
const char* const kPingBusy = "BUSY";
const char* const kPingUndefined = "UNDEFINED";
const char* const kPingSeeBody = "SEE BODY";
const char* const kPingLaunched = "LAUNCHED";
const char* const kPingDiagnostics = "DIAGNOSTICS";
const char* const kPingInfo = "INFO";
const char* const kPingFwdMessages = "FWDMESSAGES";
const char* const kPingFwdLogs = "FWDLOGS";
const char* const kPingFwdErrors = "FWDERRORS";
const char* const kPingNoInterAppStream = "NOINTERAPPSTREAM";
const char* const kPingLaunchParams = "LAUNCHPARAMS";
const char* const kPingSetupTime = "SETUPTIME";
// What an INFO ping asks for.
const char* const kInfoContext = "context";
const char* const kInfoThread = "thread";

// Answers of a ping that did not reach a background thread.
const char* const kPingInvalidSpec = "INVALIDSPEC";
const char* const kPingMsgToStringError = "MSGTOSTRINGERROR";
const char* const kPingIsNotRunning = "ISNOTRUNNING";
const char* const kPingIsNotInstalled = "ISNOTINSTALLED";
const char* const kPingNoError = "NOERROR";

// Verdicts of the last read.
const char* const kDigestNotTested = "NODIGEST";
const char* const kDigestRejected = "REJECTED";
// A text with more custom headers than kMaxHeaderCount, refused whole by the reader.
const char* const kReadRefused = "REFUSED";

// Far more custom headers than any host sends; a message with more is refused whole.
const long kMaxHeaderCount = 65536;

}  // namespace TressilTalkData
