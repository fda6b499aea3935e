#pragma once
// The AI assistant of "/vyn_chat_screen": a conversation with the server's assistant about the
// organisation's figures. A question, typed or from one of the prompt chips, shows at once as
// the user's bubble and is posted with the conversation's thread; the answer follows as the
// assistant's bubble. Questions asked while one waits for its answer are queued and sent one
// after the other, each with the thread the answer before it gave, so a whole conversation
// stays in one thread and its answers come in the order of the questions. Nothing of the
// conversation outlives the screen.

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <optional>
#include <qcoro/qcorotask.h>

class ApiClient;
class QLabel;
class QLineEdit;
class QListView;
class QPropertyAnimation;
struct ResponseModel;
namespace tk {
class TextController;
}

// One bubble of the conversation.
struct ChatMessage {
    QString text; // the question exactly as typed, or the assistant's text
    bool isUser = false;
};

// The conversation, oldest first, for the message list and its painted bubbles.
class ChatMessagesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IsUserRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_messages.size()); }
    QVariant data(const QModelIndex &index, int role) const override;

    void append(const ChatMessage &message);
    const QList<ChatMessage> &all() const { return m_messages; }
    int size() const { return int(m_messages.size()); }
    const ChatMessage &at(int i) const { return m_messages.at(i); }
    const ChatMessage &last() const { return m_messages.last(); }

private:
    QList<ChatMessage> m_messages;
};

// What an answer to a question brought: the thread it names (when it names one that reads),
// the text to show (none: the apology), and, for a reply that could not be read, why.
struct VynChatAnswer {
    std::optional<qint64> threadId;
    std::optional<QString> reply;
    QString error;

    // The one reading of a "vyn/chat" reply: status 200, JSON, "success" true; then
    // "thread_id" an integer when present and "reply" a text ("Response generated." when
    // absent).
    static VynChatAnswer read(const ResponseModel &response);
};

class VynChatScreen : public QWidget {
    Q_OBJECT
public:
    explicit VynChatScreen(QWidget *parent = nullptr);
    ~VynChatScreen() override;

    static QString greeting();
    static QString apology();

    // The screen's state.
    QPointer<ApiClient> apiClient;
    tk::TextController *inputController;
    ChatMessagesModel *messages;
    bool isThinking = false;
    qint64 threadId = 0; // 0: no thread yet
    const QStringList quickPrompts;

    // Shows the question and sends it, or queues it behind the question that is waiting; a
    // text of only white space does nothing. The call that starts the sending completes when
    // every queued question has its answer (or the screen has gone); a queued one at once.
    QCoro::Task<> sendMessage(QString text);
    // After the next frame, scrolls the message list to its end (300 ms, ease-out).
    void scrollToBottom();

    QListView *messageList() const { return m_list; }
    // Questions shown but not answered yet, the one on its way first.
    int pendingQuestions() const { return int(m_queue.size()); }

private:
    QCoro::Task<> sendQueued();
    void refresh();

    QListView *m_list;
    QWidget *m_thinkingRow;
    QLabel *m_thinkingLabel;
    QLineEdit *m_input;
    QPropertyAnimation *m_scroll;
    std::deque<QString> m_queue;
    bool m_sending = false;
};
