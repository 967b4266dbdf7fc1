// ./run.sh examples/hello.js [NAME]: the argument fills %1.
var who = "%1";
if (who.charAt(0) == "%") who = "world";
var greeting = ["Hello", who].join(", ") + "! 6 x 7 = " + (6 * 7);
if (greeting.indexOf("42") < 0) throw new Error("arithmetic is broken: " + greeting);
greeting;
