#pragma once
#include <cstddef>
#include <cstdint>

// The one channel every exporter and the serial command handlers write their
// lines through: the shared line buffer, written to the export file of the
// device services' output object when its device is the file, else on the
// serial line; the short replies of the serial protocol in the handshake
// mode in force. Application thread only.

inline constexpr std::size_t OUTPUT_LINE_SIZE = 2048;
// A status write on the serial line carries at most this many characters.
inline constexpr std::size_t OUTPUT_SERIAL_LINE_LENGTH = 127;
// How long a status write waits for the peer's "?" (the peer's protocol).
inline constexpr long OUTPUT_ACK_WAIT_MS = 1000000;

// Output status codes.
inline constexpr short OUTPUT_STATUS_OK = 0;
inline constexpr short OUTPUT_NO_OBJECT = 4;
inline constexpr short OUTPUT_SEND_FAILED = 8;
inline constexpr short OUTPUT_NOT_ACKNOWLEDGED = 23;
inline constexpr short OUTPUT_FILE_FAILED = 26;

// Reply codes: 0 done, 1 rejected, 2 to 4 the further failures.
enum SerialReplyT : int
{
    SERIAL_REPLY_OK = 0,
    SERIAL_REPLY_REJECTED = 1,
    SERIAL_REPLY_2 = 2,
    SERIAL_REPLY_START_FAILED = 3,
    SERIAL_REPLY_JOB_FAILED = 4,
};

// The shared line buffer (OUTPUT_LINE_SIZE bytes, zero-ended) the writers
// fill before a write.
char* outputLineBuffer();
// The second buffer of the same size: the line before tag balancing.
char* tagScratchBuffer();

// Frames the line buffer and writes it: to the file with CR LF after it,
// else on the serial line. A failed file write (also one that shows at the
// close by the end-of-file character) sets the output status to 26 and the
// line goes on (the serial handlers expect no result).
void writeOutputLine();
// writeOutputLine with its outcome for the exporters: 0, 26 when the file
// write failed (the status is then 26 as well) or 8 when the serial line
// refused the line (the status stays as it was).
short writeOutputLineResult();
// 23 at once while the output status is not 0; 4 without an output object.
// File: the line and a line end (the single end-of-file character closes
// the file instead); 0, or 4 with the status 26. Serial line: at most 127
// characters; with line acknowledgement on, waits for "?" (0), else 23 and
// the peer gets the rejection, or the wait's result.
short writeOutputLineWithStatus();

short getOutputStatus();
void setOutputStatus(short status);
void setLineAcknowledgement(bool on);
bool isLineAcknowledgement();
// While on, every line writeOutputLine sends on the serial line waits for
// the peer's "?" as the status write does (a send failure, another answer
// or the time-out: the rejection to the peer and the status 8 or 23, and
// writeOutputLineResult answers it). The data transfer's serial export.
void setEveryLineAcknowledged(bool on);
bool isEveryLineAcknowledged();
// Drops the lines the peer sent before an acknowledged transfer begins (its
// opening line end, say): they answer no line of the transfer, and the first
// line's wait would take the oldest of them for its answer.
void discardReceivedLines();

// The reply text of the code in the handshake mode in force: the plain text,
// or, in the acknowledged modes, the framed row in the line buffer; null in
// any other mode or for an unknown code.
const char* getReplyText(int code);
// Sends the reply text on the serial line; nothing without a text.
void sendReplyCode(int code);
