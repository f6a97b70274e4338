// A practice test of the demo course. One program serves every test: it is installed as
// ch<NN>test and takes the chapter from its own name.

#include "DisplayPlatform.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>
#include <map>
#include <vector>

namespace {

struct Question {
    const char* text;
    std::vector<const char*> choices;
    // Zero-based index into choices, compared directly with the id of the picked radio button, so
    // reordering the choices means changing this too.
    int answer;
};

// The map is built on the first call and lives until the program exits, so main can hold a
// reference into it.
const std::map<std::string, std::vector<Question>>& tests() {
    static const std::map<std::string, std::vector<Question>> all = {
        {"01",
         {{"Which quantity decides how much harm an electric shock does?",
           {"The voltage alone", "The current through the body", "The frequency"},
           1},
          {"What must you do before and after proving a circuit dead?",
           {"Prove the tester on a known live source", "Switch the circuit on", "Remove the lock"},
           0},
          {"What residual current does a typical residual-current device trip at?",
           {"3 mA", "30 mA", "300 mA"},
           1}}},
        {"02",
         {{"A 12 V supply drives 2 A through a resistor. What is its resistance?",
           {"6 ohms", "24 ohms", "0.17 ohms"},
           0},
          {"What power does a heater take at 230 V and 10 A?", {"23 W", "2300 W", "230 W"}, 1},
          {"How is current measured with a multimeter?",
           {"Across the component", "In series with the component", "With the circuit dead"},
           1}}},
        {"07",
         {{"What turns the rotor of an induction motor?",
           {"A rotating magnetic field", "Brushes and a commutator", "A permanent magnet"},
           0},
          {"By how much does a star-delta starter cut the starting current?",
           {"To a half", "To a third", "Not at all"},
           1},
          {"Where do you find the current to set the overload relay to?",
           {"On the rating plate", "On the contactor", "In the drawing title block"},
           0}}},
    };
    return all;
}

} // namespace

int main(int argc, char** argv) {
    // Runs before QApplication is constructed, because Qt loads its platform plugin in that
    // constructor.
    halcyra::chooseDisplayPlatformForThisProcess(argv[0]);
    QApplication app(argc, argv);
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    // Takes characters 2 and 3 of an eight-character name, so "ch07test" gives "07". The last four
    // characters are not checked, and a name of any other length gives "01".
    std::string chapter = name.size() == 8 && name.starts_with("ch") ? name.substr(2, 2) : "01";
    // A chapter with no entry, such as "03", also becomes "01", which keeps the at() below from
    // throwing.
    if (!tests().count(chapter))
        chapter = "01";
    const auto& questions = tests().at(chapter);

    QWidget window;
    window.setWindowTitle(
        QString("Practice test - Chapter %1").arg(QString::fromStdString(chapter)));
    auto* layout = new QVBoxLayout(&window);
    // Holds one group per question in the same order, so groups[i] belongs to questions[i] when
    // the answers are marked.
    std::vector<QButtonGroup*> groups;
    for (const Question& q : questions) {
        auto* label = new QLabel(QString::fromUtf8(q.text));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        layout->addWidget(label);
        // Radio buttons under one parent exclude each other by default; a group per question
        // limits that to the question's own choices. The window owns the group.
        auto* group = new QButtonGroup(&window);
        for (std::size_t i = 0; i < q.choices.size(); ++i) {
            auto* choice = new QRadioButton(QString::fromUtf8(q.choices[i]));
            // The id is the choice's index, which lets checkedId() be compared with answer.
            group->addButton(choice, static_cast<int>(i));
            layout->addWidget(choice);
        }
        groups.push_back(group);
    }
    auto* result = new QLabel;
    auto* check = new QPushButton("Check my answers");
    layout->addWidget(check);
    layout->addWidget(result);
    // Capturing by reference works because main's locals outlive the event loop that delivers the
    // clicks.
    QObject::connect(check, &QPushButton::clicked, [&] {
        int right = 0;
        // With nothing picked, checkedId() is -1, which matches no answer and counts as wrong.
        // Each click counts again from zero.
        for (std::size_t i = 0; i < questions.size(); ++i)
            right += groups[i]->checkedId() == questions[i].answer;
        result->setText(QString("%1 of %2 correct.").arg(right).arg(questions.size()));
    });
    window.resize(560, 420);
    window.show();
    return QApplication::exec();
}
