#pragma once

class Engine;

// The program's start-up (startProgram, with the shipped scene) for a benchmark that
// draws frames: run in `sceneDirectory`, the folder that holds the ressources/ to draw,
// with standard output sent nowhere until restoreOutput, since the start-up transcript
// would bury the benchmark's table.
class BenchStart {
  public:
    // `benchmark` begins the line on standard error that says why engine is null:
    // the folder cannot be entered or no window opens.
    BenchStart(const char* benchmark, const char* sceneDirectory);
    ~BenchStart();
    BenchStart(const BenchStart&) = delete;
    BenchStart& operator=(const BenchStart&) = delete;

    // Standard output back where it went before; once is enough.
    void restoreOutput();

    // Kept until the process ends, as the program keeps its own.
    Engine* engine = nullptr;

  private:
    int savedOutput = -1;
};
