// tavrin-uci's loop on its own thread, fed like a GUI feeds it: the input blocks between
// commands, and the test waits for the lines it expects.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "uci/uci.h"

using namespace std::chrono_literals;

// Input that waits for the next command, as a pipe from a GUI does.
class CommandPipe : public std::streambuf {
  public:
    void send(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ += line + "\n";
        changed_.notify_all();
    }
    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

  protected:
    int_type underflow() override {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !pending_.empty() || closed_; });
        if (pending_.empty()) return traits_type::eof();
        current_.swap(pending_);
        pending_.clear();
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string pending_;
    std::string current_;
    bool closed_ = false;
};

// Output collected line by line; the test waits for lines it expects.
class LineCollector : public std::streambuf {
  public:
    // The first line from index `from` on that starts with `prefix`; its index in `at`.
    bool waitFor(const std::string& prefix, size_t from, size_t& at, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            for (size_t i = from; i < lines_.size(); ++i)
                if (lines_[i].rfind(prefix, 0) == 0) {
                    at = i;
                    return true;
                }
            return false;
        });
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_.size();
    }

  protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return 0;
        std::lock_guard<std::mutex> lock(mutex_);
        if (c == '\n') {
            lines_.push_back(partial_);
            partial_.clear();
            changed_.notify_all();
        } else {
            partial_.push_back(char(c));
        }
        return c;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::string partial_;
};

class UciSession {
  public:
    UciSession() : in_(&pipe_), out_(&collector_) {
        loop_ = std::thread([this] { exitCode_ = runUci(in_, out_); });
    }
    ~UciSession() { finish(); }
    void send(const std::string& line) { pipe_.send(line); }
    int finish() {
        if (loop_.joinable()) {
            pipe_.close();
            loop_.join();
        }
        return exitCode_;
    }
    // Waits for a line starting with prefix after the lines already seen; returns it.
    std::string expect(const std::string& prefix, std::chrono::milliseconds timeout = 20000ms) {
        size_t at = 0;
        if (!collector_.waitFor(prefix, seen_, at, timeout)) {
            ADD_FAILURE() << "no line starting with \"" << prefix << "\"";
            return "";
        }
        seen_ = at + 1;
        return collector_.lines()[at];
    }
    std::vector<std::string> lines() { return collector_.lines(); }

  private:
    CommandPipe pipe_;
    LineCollector collector_;
    std::istream in_;
    std::ostream out_;
    std::thread loop_;
    int exitCode_ = -1;
    size_t seen_ = 0;
};
