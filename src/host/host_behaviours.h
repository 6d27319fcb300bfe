// The behaviour file of the desktop host: which result messages it sends, after which call, how late.
//
//   HostBehaviour      one answer: a trigger (a host method, or a time after loading), a message, a delay
//   HostBehaviourSet   every answer of a file, plus the string results of host methods and the methods
//                      that answer with an exception
//   ParseHostBehaviours / LoadHostBehaviours   read a file's text; all or nothing
//   ReadHostFile       the bounded file read the host's files go through
//
// Format (README: "Behaviour file"):
//   { "behaviours": [ { "after": "showVideo", "delay": 2.0, "answer": "OnVideoFinish", "data": {"code": 1} },
//                     { "at": 0.5, "answer": "OnSplashFinish" },
//                     { "after": "login", "object": "Login_Panel", "answer": "LoginCallBack",
//                       "data": "0;ok", "times": 1 } ],
//     "returns": { "umEvent": "ok" },
//     "throws": { "showVideo": "the ad network is down" } }
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct HostBehaviour {
    std::string after;   // the host method whose call triggers the answer; empty for a timed answer
    double at = -1;      // for a timed answer: game seconds after the file was loaded
    std::string object;  // the scene object addressed; empty: the start-up object
    std::string answer;  // the message name
    std::string data;    // the message's one string argument
    double delay = 0;    // game seconds between the call and the answer
    int times = 0;       // how many calls it answers; 0: every one
};

struct HostBehaviourSet {
    std::vector<HostBehaviour> behaviours;
    std::map<std::string, std::string, std::less<>> returns;  // method -> its string result
    std::map<std::string, std::string, std::less<>> throws;   // method -> the message of its exception
};

// False with `error` set (and `out` left as it was) when the text is not a valid behaviour file.
bool ParseHostBehaviours(std::string_view text, HostBehaviourSet& out, std::string& error);
// The same from a file.
bool LoadHostBehaviours(const std::string& path, HostBehaviourSet& out, std::string& error);

// A whole host file (settings, behaviours, key): false for anything but a regular file of at most 1 MiB,
// since a device such as /dev/zero, a pipe or a huge file would be read without end.
bool ReadHostFile(const std::string& path, std::string& out);

}  // namespace host
