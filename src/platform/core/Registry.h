// The registry of component types and plain records: their names as written in data files,
// their fields with defaults and their operations callable by name, with everything a type
// needs to describe itself. Each concept has its own header; this one brings them all:
//   LoadSaveContext.h  the state of one file being read or one tree being written
//   Reflection.h       types, fields, operations and the registry that holds them
//   LayerMask.h        sets of layers
//   Codecs.h           field values to and from JSON
//   FieldKinds.h       field kinds for the schema, values read once per file
//   Describe.h         Describe functions and the QUORVEL_ macros that list fields
#pragma once

#include "platform/core/Codecs.h"
#include "platform/core/Describe.h"
#include "platform/core/FieldKinds.h"
#include "platform/core/LayerMask.h"
#include "platform/core/LoadSaveContext.h"
#include "platform/core/Reflection.h"
