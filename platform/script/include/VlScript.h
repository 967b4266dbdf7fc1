#pragma once
#include "VlScript/Debugger.h"
#include "VlScript/Engine.h"
#include "VlScript/FileDisp.h"
#include "VlScript/InitTerm.h"
#include "VlScript/LiveAPI.h"
#include "VlScript/ScriptContainer.h"
