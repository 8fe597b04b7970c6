// Runs a function in a forked child and reports how the child ended and
// what it wrote to standard output and standard error. For code that ends
// the process (fatal errors).
#pragma once

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ChildResult {
  int m_nExitCode; // 128 + signal when the child was killed
  std::string m_Stdout;
  std::string m_Stderr;
};

inline std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof(buffer))) > 0)
    text.append(buffer, size_t(n));
  return text;
}

inline ChildResult RunInChild(const std::function<void()> &body) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0)
    return {-1, "", ""};
  fflush(stdout);
  fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    body();
    fflush(stdout);
    _exit(0);
  }
  close(out[1]);
  close(err[1]);
  // Small outputs only: the child's writes fit the pipes, so reading one
  // after the other cannot block it.
  ChildResult result{0, ReadAll(out[0]), ReadAll(err[0])};
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.m_nExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}
