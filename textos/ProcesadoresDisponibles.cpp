#include "ProcesadoresDisponibles.h"

#include <algorithm>
#include <thread>
#ifdef _WIN32
#include <bit>
#include <windows.h>
#else
#include <sched.h>
#endif

namespace kestrova {

unsigned ProcesadoresDisponibles()
{
#ifdef _WIN32
    // The process's affinity mask (start /affinity, a job's limit) within its
    // processor group.
    DWORD_PTR proceso = 0;
    DWORD_PTR sistema = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &proceso, &sistema) != 0 && proceso != 0) {
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(proceso)));
    }
#else
    cpu_set_t procesadores;
    if (::sched_getaffinity(0, sizeof procesadores, &procesadores) == 0) {
        return std::max(1u, static_cast<unsigned>(CPU_COUNT(&procesadores)));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace kestrova
