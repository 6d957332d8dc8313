// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once
