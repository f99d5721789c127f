#pragma once
// The run-time classes of the model, made known to archives by name.

namespace fv {

// Registers every model class whose objects archives make by name (object
// records of form files and lists of change records). Idempotent and
// thread-safe; the engine's modules call it when they start.
void RegisterModelClasses();

}  // namespace fv
