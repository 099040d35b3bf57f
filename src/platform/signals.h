// xboard interrupts its engines with SIGINT; the engine must live through it.
#pragma once

void ignoreInterrupts();
