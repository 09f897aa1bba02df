// Shared libraries take all their code from the static cores.
