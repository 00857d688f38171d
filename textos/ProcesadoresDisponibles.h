// ProcesadoresDisponibles: how many threads a front end may run a batch on.
#pragma once

namespace kestrova {

// The processors this process may run on (fewer than the machine's under
// taskset or a container's limit); at least 1.
unsigned ProcesadoresDisponibles();

}  // namespace kestrova
