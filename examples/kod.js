// ./run.sh examples/kod.js: the object model's root is the global `kod` once the host has
// attached the debugger; peers' messages arrive through TressilTalk.onReceive.
if (typeof kod != "object") throw new Error("kod is missing");
if (typeof TressilTalk.onReceive != "function") throw new Error("no receive hook");
"kod and the receive hook are there";
