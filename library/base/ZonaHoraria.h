// The local time zone of the process, named once in its environment.
#pragma once

namespace lumbra {

// Every date read from a database becomes a local date and time, and the C
// library looks at /etc/localtime again on each conversion while TZ is not
// set: a file system call per date field, which costs more than reading the
// row. Naming the same file in TZ makes it read the zone a single time; the
// dates stay the same. Does nothing when TZ is set or the file is missing.
//
// It writes the environment: call it only while the process is prepared,
// before the application object and before any thread (the browser pane's
// threads read the environment; writing it under them is undefined
// behaviour).
void FijarZonaHoraria();

}  // namespace lumbra
