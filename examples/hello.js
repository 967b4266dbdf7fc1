// ./run.sh examples/hello.js [NAME]
var who = "%1";
if (who.charAt(0) == "%") who = "world";
var parts = ["Hello", who];
parts.join(", ") + "! 6 x 7 = " + (6 * 7);
