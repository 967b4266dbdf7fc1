/*
 * Holds the hooks of a SpiderMonkey Debugger and the state S behind them: paused frames, stepping
 * mode, breakpoints and timings. Debugger statements, breakpoints, steps and exceptions that no
 * frame catches lead into pause(). It lists the frames, youngest first, and waits in the native
 * routine until that returns a command code, which resume() turns into hooks for the next stop.
 * Meanwhile the native side calls the methods of S to inspect the selected frame and evaluate text
 * in it. Outside a pause the frame list is empty, and text is evaluated in the global instead.
 */
#pragma once
// The script side of the debug interface, run in the debugger global. It is a function of the
// engine's global (wrapped), the native break routine and a microsecond clock, and answers the
// state object that the native side calls.
namespace VlScript {

inline char const* const kDebugPrelude = R"JS((function (target, pauseNative, nowNative) {
  "use strict";
  var dbg = new Debugger();
  var globalRef = dbg.addDebuggee(target);
  var S = { frames: [], level: 0, reason: "", error: undefined, hasError: false, paused: false,
            mode: null, bps: [], prof: new Map(), starts: new Map(), profiling: false, last: null,
            reported: undefined, hasReported: false };

  function esc(t) {
    return String(t).replace(/[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]/g, "\uFFFD")
      .replace(/[&<>"\n\r]/g, function (c) {
        return { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "\n": "&#10;", "\r": "&#13;" }[c];
      });
  }
  function meta(f) {
    try { return f.script.getOffsetMetadata(f.offset); } catch (e) { return { lineNumber: 0, isStepStart: true }; }
  }
  function lineOf(f) { return f && f.script ? meta(f).lineNumber : 0; }
  function fileOf(f) { return f && f.script ? (f.script.url || "") : ""; }
  function fnName(f) { return f && f.callee ? (f.callee.displayName || f.callee.name || "anonymous") : ""; }
  function isObj(v) { return v instanceof Debugger.Object; }
  // Read through descriptors: no debuggee code may run inside a hook.
  function lookup(o, name) {
    for (var p = o; p; p = p.proto) {
      var d = p.getOwnPropertyDescriptor(name);
      if (d) return d.value;
    }
    return undefined;
  }
  function errText(v) {
    try {
      if (!isObj(v)) return String(v);
      var message = lookup(v, "message"), name = lookup(v, "name");
      if (typeof message !== "string") return v.class;
      return typeof name === "string" && name ? name + ": " + message : message;
    } catch (e) { return "Uncaught exception"; }
  }
  function errCode(v) {
    if (isObj(v)) {
      try {
        var d = v.getOwnPropertyDescriptor("number");
        if (d && typeof d.value === "number") return d.value | 0;
      } catch (e) {}
    }
    return 1;
  }
  function typeName(v) {
    if (v === null) return "null";
    if (isObj(v)) return v.callable ? "function" : "object";
    return typeof v;
  }
  function valText(v) {
    if (isObj(v)) return v.class;
    try { return String(v); } catch (e) { return ""; }
  }

  // Function timing.
  function profStart(f) { S.starts.set(f, nowNative()); }
  function profEnd(f) {
    var t0 = S.starts.get(f);
    if (t0 === undefined) return;
    S.starts.delete(f);
    var line = f.script ? f.script.startLine : 0;
    var key = fileOf(f) + "\t" + fnName(f) + "\t" + line;
    var r = S.prof.get(key);
    if (!r) { r = { line: line, us: 0, calls: 0, fn: fnName(f), file: fileOf(f) }; S.prof.set(key, r); }
    r.us += nowNative() - t0;
    r.calls++;
  }

  // Stepping: a mode names the frame it started in and the line it started on.
  function onStepH() {
    var f = this, md = S.mode;
    if (!md || S.paused) return undefined;
    var m = meta(f);
    if (!m.isStepStart) return undefined;
    if (md.kind !== "pause") {
      if (md.frame === f && (md.kind === "out" || m.lineNumber === md.line)) return undefined;
      if (md.kind === "over" && md.frame !== f) return undefined;
    }
    S.last = { frame: f, offset: f.offset };
    return pause("step", f);
  }
  function onPopH(completion) {
    var f = this, md = S.mode;
    if (S.profiling) profEnd(f);
    if (md && md.frame === f) {
      var o = f.older;
      if (o) {
        md.frame = o;
        md.line = -1;
        if (md.kind === "out") md.kind = "over";
        o.onStep = onStepH;
        o.onPop = onPopH;
      } else {
        S.mode = null;
      }
    }
    return undefined;
  }
  function onEnterH(f) {
    var md = S.mode;
    if (S.profiling) profStart(f);
    if (md && (md.kind === "into" || md.kind === "pause")) f.onStep = onStepH;
    if (S.profiling || md) f.onPop = onPopH;
  }
  function clearAll() {
    S.mode = null;
    for (var f = dbg.getNewestFrame(); f; f = f.older) f.onStep = undefined;
    dbg.onEnterFrame = S.profiling ? onEnterH : undefined;
  }
  function arm(kind, top) {
    clearAll();
    S.mode = { kind: kind, frame: top, line: top ? meta(top).lineNumber : -1 };
    if (top) {
      if (kind !== "out") top.onStep = onStepH;
      top.onPop = onPopH;
    }
    if (kind === "into" || kind === "pause") dbg.onEnterFrame = onEnterH;
    if (kind === "pause")
      for (var f = top; f; f = f.older) { f.onStep = onStepH; f.onPop = onPopH; }
  }
  function resume(code, top) {
    switch (code) {
      case 0x21: clearAll(); return null;
      case 0x6F: arm("over", top); return undefined;
      case 0x73: arm("into", top); return undefined;
      case 0x69: arm("out", top); return undefined;
      case 0x62: arm("pause", top); return undefined;
      default: clearAll(); return undefined;
    }
  }

  // The one way into the break routine.
  function pause(reason, frame, err, hasErr) {
    if (S.paused) return undefined;
    S.frames = [];
    for (var f = frame; f; f = f.older) S.frames.push(f);
    S.level = 0; S.reason = reason; S.error = err; S.hasError = !!hasErr;
    S.paused = true;
    var code;
    try { code = pauseNative(); } finally { S.paused = false; }
    var top = S.frames[0];
    S.frames = []; S.error = undefined; S.hasError = false;
    if (code === 0) { clearAll(); return undefined; }
    return resume(code, top);
  }

  dbg.onDebuggerStatement = function (frame) { return pause("debugger", frame); };
  dbg.onExceptionUnwind = function (frame, value) {
    if (S.paused || (S.hasReported && S.reported === value)) return undefined;
    for (var f = frame; f; f = f.older)
      if (f.script && f.script.isInCatchScope(f.offset)) return undefined;
    S.hasReported = true; S.reported = value;
    return pause("error", frame, value, true);
  };

  // Breakpoints, on the first position of the line in every script that has code there.
  var bpHandler = { hit: function (f) {
    if (S.last && S.last.frame === f && S.last.offset === f.offset) { S.last = null; return undefined; }
    return pause("breakpoint", f);
  } };
  function applyTo(script, bp) {
    if (script.url !== bp.file) return;
    var at = script.getPossibleBreakpoints({ line: bp.line });
    if (at.length) script.setBreakpoint(at[0].offset, bpHandler);
  }
  function applyAll(script, bp) {
    applyTo(script, bp);
    script.getChildScripts().forEach(function (c) { applyAll(c, bp); });
  }
  dbg.onNewScript = function (script) { S.bps.forEach(function (bp) { applyAll(script, bp); }); };
  S.setBreakpoint = function (file, line) {
    for (var i = 0; i < S.bps.length; i++)
      if (S.bps[i].file === file && S.bps[i].line === line) return;
    var bp = { file: file, line: line };
    S.bps.push(bp);
    dbg.findScripts({ url: file, line: line }).forEach(function (s) { applyTo(s, bp); });
  };
  S.clearBreakpoints = function () { S.bps = []; dbg.clearAllBreakpoints(); };
  S.breakpointsXML = function () {
    return "<breakpoints>" + S.bps.map(function (b) {
      return '<breakpoint file="' + esc(b.file) + '" line="' + b.line + '"/>';
    }).join("") + "</breakpoints>";
  };

  S.requestPause = function () { arm("pause", dbg.getNewestFrame()); };
  S.setProfiling = function (on) {
    S.profiling = !!on;
    if (!S.mode || (S.mode.kind !== "into" && S.mode.kind !== "pause")) dbg.onEnterFrame = S.profiling ? onEnterH : undefined;
  };
  S.profileText = function () {
    var out = [];
    S.prof.forEach(function (r) { out.push([r.line, Math.round(r.us), r.calls, r.fn, r.file].join("\t")); });
    return out.join("\n");
  };
  S.resetProfile = function () { S.prof = new Map(); S.starts = new Map(); };
  S.setLevel = function (level) { S.level = level; };
  S.depth = function () { return S.frames.length; };
  S.frameLine = function () { return lineOf(S.frames[S.level]); };
  S.frameFile = function () { return fileOf(S.frames[S.level]); };

  function frameAttrs(f, level) {
    return ' file="' + esc(fileOf(f)) + '" line="' + lineOf(f) + '" function="' + esc(fnName(f)) + '" level="' + level + '"';
  }
  S.breakXML = function () {
    if (!S.frames.length) return "<break/>";
    var f = S.frames[S.level] || S.frames[0];
    var src = "";
    try { src = f.script.source.text; } catch (e) {}
    var x = '<break reason="' + S.reason + '"><frame' + frameAttrs(f, S.level) + "><source>" + esc(src) + "</source></frame>";
    x += S.hasError ? '<error id="' + errCode(S.error) + '"><message>' + esc(errText(S.error)) + "</message></error>" : "<error/>";
    x += "<stack>";
    S.frames.forEach(function (g, i) {
      x += "<frameinfo" + frameAttrs(g, i) + ">" + esc((fnName(g) || "[global]") + " at " + fileOf(g) + ":" + lineOf(g)) + "</frameinfo>";
    });
    return x + "</stack></break>";
  };

  function completion(text) {
    var f = S.frames[S.level];
    return f ? f.eval(text) : globalRef.executeInGlobal(text);
  }
  S.evalValue = function (text) {
    var c = completion(text);
    if (c === null) return { ok: false, code: 57, message: "Execution stopped" };
    if ("throw" in c) return { ok: false, code: errCode(c.throw), message: errText(c.throw) };
    var v = c.return;
    return { ok: true, value: isObj(v) ? v.unsafeDereference() : v };
  };
  S.propertiesXML = function (expr, exclude, max) {
    var c = completion(expr);
    if (c === null || "throw" in c) return "<error>" + esc(c === null ? "Execution stopped" : errText(c.throw)) + "</error>";
    var v = c.return;
    var x = '<properties object="' + esc(expr) + '">';
    if (!isObj(v)) return x + "</properties>";
    var skip = exclude ? exclude.split(",") : [];
    var isArray = v.class === "Array", count = 0;
    v.getOwnPropertyNames().forEach(function (name) {
      if (skip.indexOf(name) >= 0) return;
      if (isArray && /^[0-9]+$/.test(name)) {
        if (max > 0 && count >= max) return;
        count++;
      }
      // Rows of live objects sit on the prototype their class shares; the proxy behind it
      // would answer by reading the member, so the walk stops there.
      var d = v.getOwnPropertyDescriptor(name);
      for (var p = v.proto; !d && p && !p.isProxy; p = p.proto) d = p.getOwnPropertyDescriptor(name);
      if (!d) return;
      var type, text, ro;
      if ("value" in d) { type = typeName(d.value); text = valText(d.value); ro = !d.writable; }
      else { type = "getter"; text = ""; ro = !d.set; }
      x += '<property type="' + type + '" name="' + esc(name) + '" readonly="' + ro + '">' + esc(text) + "</property>";
    });
    return x + "</properties>";
  };
  S.shutdown = function () { dbg.enabled = false; dbg.removeAllDebuggees(); };
  return S;
}))JS";

}  // namespace VlScript
