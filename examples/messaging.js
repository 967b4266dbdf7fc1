// ./run.sh examples/messaging.js: the host's own endpoint answers a script message through
// its receive hook; the reply reaches the message's onResult while the script pumps.
var answer = null;
var m = new TressilTalk();
m.target = TressilTalk.appSpecifier;
m.body = "[TressilTalk.appName, 6 * 7].join(' says ')";
m.onResult = function (reply) { answer = reply.body; };
m.send();
for (var i = 0; i < 1000 && answer === null; i++) TressilTalk.pump();
if (answer === null) throw new Error("no answer from " + m.target);
"TressilTalk " + TressilTalk.__version__ + ": " + answer;
