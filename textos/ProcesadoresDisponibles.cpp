#include "ProcesadoresDisponibles.h"

#include <algorithm>
#include <sched.h>
#include <thread>

namespace kestrova {

unsigned ProcesadoresDisponibles()
{
    cpu_set_t procesadores;
    if (::sched_getaffinity(0, sizeof procesadores, &procesadores) == 0) {
        return std::max(1u, static_cast<unsigned>(CPU_COUNT(&procesadores)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace kestrova
