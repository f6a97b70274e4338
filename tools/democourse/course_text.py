"""The words of the demo course: fourteen modules on electrical and control basics."""

COURSE_TITLE = "Electrical and Control Basics"

# Each module: (title, introduction, objectives, pages). Each page: (title, paragraphs).
MODULES = [
    ("Working Safely with Electricity",
     "Before any circuit is touched, a technician must know how electricity harms people and "
     "how isolation, lock-out and testing keep everyone safe.",
     ["Explain how current through the body causes injury.",
      "Describe the steps of a safe isolation.",
      "Choose and check a voltage tester before use."],
     [("Electric shock and the human body",
       ["Injury depends on the current that flows through the body, not on the voltage alone. "
        "A current of a few milliamperes is felt; about 30 mA across the chest can stop the heart.",
        "Dry skin has a high resistance, wet skin a low one, which is why damp locations demand "
        "extra protection such as residual-current devices."]),
      ("Safe isolation step by step",
       ["Identify the circuit, switch it off, secure the isolator with a personal padlock and tag, "
        "then prove the circuit dead with an approved voltage tester.",
        "Always prove the tester on a known live source before and after the test."]),
      ("Protective devices",
       ["Fuses and circuit breakers protect cables against overcurrent. A residual-current device "
        "compares the current in the line and neutral conductors and trips when they differ by "
        "more than its rated residual current, typically 30 mA."]),
      ("Personal protective equipment",
       ["Insulated gloves, safety glasses and arc-rated clothing reduce the harm of an accident "
        "but never replace isolation. Check gloves for pin holes before each use."]),
      ("Review: safety first",
       ["Isolate, lock, tag and test. Treat every conductor as live until you have proved it dead "
        "with a tester you have proved working."])]),
    ("Voltage, Current and Resistance",
     "Every electrical circuit can be described with three quantities. Ohm's law ties them "
     "together and is the tool you will use most often.",
     ["Define voltage, current and resistance with their units.",
      "Apply Ohm's law to find an unknown quantity.",
      "Calculate power in a resistive circuit."],
     [("Charge, current and the ampere",
       ["Current is the rate at which electric charge flows. One ampere is one coulomb of charge "
        "passing a point every second.",
        "Conventional current flows from the positive terminal to the negative terminal, the "
        "opposite direction to the electrons."]),
      ("Voltage as electrical pressure",
       ["Voltage is the energy given to each coulomb of charge. A 12 volt battery gives 12 joules "
        "to every coulomb that passes through it."]),
      ("Ohm's law",
       ["The current through a resistor is proportional to the voltage across it: V = I × R. "
        "Double the voltage and the current doubles; double the resistance and it halves.",
        "Ohm's law lets you calculate any one of the three quantities when the other two are known."]),
      ("Electrical power",
       ["Power is the rate of energy transfer, measured in watts: P = V × I. A heater drawing 10 A "
        "from a 230 V supply converts 2300 W of electrical power into heat."]),
      ("Measuring with a multimeter",
       ["Voltage is measured across a component, current in series with it. Select the range first "
        "and never measure resistance on a live circuit."])]),
    ("Series and Parallel Circuits",
     "Real circuits combine components in series, in parallel, or both. This module shows how "
     "to find the total resistance and the share of voltage and current in each branch.",
     ["Calculate the total resistance of series and parallel networks.",
      "Apply Kirchhoff's current and voltage laws.",
      "Use a voltage divider to obtain a reference voltage."],
     [("Resistors in series",
       ["In a series circuit the same current flows through every component and the total "
        "resistance is the sum of the individual resistances."]),
      ("Resistors in parallel",
       ["In a parallel circuit every branch has the same voltage. The total resistance is always "
        "smaller than the smallest branch resistance."]),
      ("Kirchhoff's laws",
       ["The currents entering a junction equal the currents leaving it. Around any closed loop "
        "the sum of the voltage rises equals the sum of the voltage drops."]),
      ("The voltage divider",
       ["Two resistors in series divide the supply voltage in the ratio of their resistances. "
        "Voltage dividers set reference levels for sensors and amplifier inputs."]),
      ("Fault finding in resistor networks",
       ["An open circuit in a series chain stops all current; a short circuit across one resistor "
        "raises the current through the rest. Compare measured voltages with the expected ones."])]),
    ("Magnetism and Electromagnetism",
     "Magnetic fields make motors turn, relays switch and transformers work. This module "
     "explains where the fields come from and how they produce force and voltage.",
     ["Describe the magnetic field around a conductor and a coil.",
      "Explain electromagnetic induction.",
      "State the factors that decide the force on a conductor."],
     [("Magnetic fields",
       ["A magnetic field is drawn as lines of flux from the north pole to the south pole. Iron "
        "concentrates the flux, which is why coils are wound on iron cores."]),
      ("The field of a coil",
       ["A current in a coil produces a field like that of a bar magnet. More turns or more "
        "current give a stronger field; the product of the two is the magnetomotive force."]),
      ("Electromagnetic induction",
       ["A changing magnetic flux through a coil induces a voltage in it. The faster the change "
        "and the more turns, the higher the induced voltage."]),
      ("Force on a conductor",
       ["A conductor carrying current in a magnetic field feels a force at right angles to both "
        "the field and the current. This motor effect turns every electric motor."]),
      ("Relay coils and solenoids",
       ["A relay coil pulls an iron armature when energised and closes or opens its contacts. "
        "A solenoid uses the same pull to move a plunger, for instance in a valve."])]),
    ("Alternating Current",
     "The mains supply alternates fifty or sixty times a second. This module covers the sine "
     "wave, its values and how inductors and capacitors behave in AC circuits.",
     ["Describe a sine wave by its frequency, period and peak value.",
      "Relate RMS and peak values.",
      "Explain reactance and power factor."],
     [("The sine wave",
       ["An alternator produces a sinusoidal voltage. Its frequency is the number of cycles per "
        "second, in hertz; the period is the time of one cycle."]),
      ("Peak and RMS values",
       ["The RMS value of an alternating voltage gives the same heating as a direct voltage of "
        "that size. For a sine wave the peak value is 1.414 times the RMS value."]),
      ("Inductive reactance",
       ["An inductor opposes changes of current. Its reactance rises with frequency and makes "
        "the current lag the voltage."]),
      ("Capacitive reactance",
       ["A capacitor opposes changes of voltage. Its reactance falls as frequency rises and makes "
        "the current lead the voltage. Capacitance is measured in farads, usually µF."]),
      ("Power factor",
       ["Power factor is the ratio of real power to apparent power. Motors give a lagging power "
        "factor, which capacitors can correct."])]),
    ("Transformers",
     "Transformers change the voltage of an AC supply with almost no loss. This module "
     "explains the turns ratio, losses and the transformers found in control panels.",
     ["Calculate secondary voltage and current from the turns ratio.",
      "Name the losses of a transformer.",
      "Select a control transformer for a panel."],
     [("How a transformer works",
       ["An alternating current in the primary winding produces an alternating flux in the core, "
        "which induces a voltage in the secondary winding."]),
      ("Turns ratio",
       ["The voltage ratio equals the turns ratio. A transformer with 460 primary turns and 48 "
        "secondary turns steps 230 V down to 24 V."]),
      ("Losses and efficiency",
       ["Copper losses heat the windings and grow with the load; iron losses heat the core and "
        "are nearly constant. Large transformers exceed 98 % efficiency."]),
      ("Control transformers",
       ["Control circuits often run at 24 V or 110 V from a control transformer, which isolates "
        "them from the mains and limits the danger to operators."]),
      ("Testing a transformer",
       ["Check the winding resistances, the insulation resistance between windings and to the "
        "core, and the secondary voltage on no load."])]),
    ("Electric Motors",
     "Three-phase induction motors drive most machines in industry. This module explains how "
     "they start, run and are protected.",
     ["Explain how a rotating field turns an induction motor.",
      "Read a motor rating plate.",
      "Describe direct-on-line and star-delta starting."],
     [("The rotating magnetic field",
       ["Three windings fed by three-phase current produce a field that rotates at synchronous "
        "speed. The rotor follows it a little slower; the difference is the slip."]),
      ("The motor rating plate",
       ["The rating plate gives the rated power, voltage, current, speed, power factor and "
        "connection. Use it to set the overload relay."]),
      ("Direct-on-line starting",
       ["A direct-on-line starter connects the motor straight to the supply. The starting current "
        "can reach six to eight times the rated current."]),
      ("Star-delta starting",
       ["A star-delta starter runs the motor in star to start and in delta to run, cutting the "
        "starting current to a third."]),
      ("Motor protection",
       ["An overload relay trips when the motor current stays above its setting; a motor "
        "protection circuit breaker combines short-circuit and overload protection."])]),
    ("Relays and Contactors",
     "Relays and contactors let a small control current switch a large load. This module "
     "covers their construction, contact types and ratings.",
     ["Distinguish normally open and normally closed contacts.",
      "Explain the role of the relay coil and its suppression.",
      "Select a contactor by utilisation category."],
     [("Relay construction",
       ["A relay consists of a coil, an armature and one or more sets of contacts. When the relay "
        "coil is energised the armature moves and the contacts change state."]),
      ("Normally open and normally closed contacts",
       ["A normally open contact closes when the coil is energised; a normally closed contact "
        "opens. Drawings always show contacts with the coil de-energised."]),
      ("Coil voltage and suppression",
       ["A relay coil releases a high voltage spike when switched off. A diode or an RC network "
        "across the coil protects the contact or transistor that drives it."]),
      ("Contactors",
       ["A contactor is a heavy-duty relay for switching motors and heaters. Its main contacts "
        "carry the load; auxiliary contacts serve the control circuit."]),
      ("Utilisation categories",
       ["AC-1 covers resistive loads, AC-3 the starting and stopping of squirrel-cage motors. "
        "Choose the contactor for the category and the motor current."])]),
    ("Motor Control Circuits",
     "Start and stop buttons, holding contacts and interlocks make up the classic motor "
     "control circuit. This module builds it up step by step.",
     ["Draw a start-stop circuit with a holding contact.",
      "Add an electrical interlock for forward and reverse.",
      "Explain the role of the emergency stop."],
     [("Start and stop with a holding contact",
       ["Pressing the start button energises the contactor coil; an auxiliary contact in parallel "
        "with the start button keeps the coil energised when the button is released."]),
      ("Forward and reverse",
       ["Two contactors swap two phases to reverse the motor. Each contactor has a normally "
        "closed contact in the other's coil circuit, the electrical interlock."]),
      ("Emergency stop",
       ["The emergency stop button breaks the control circuit directly and latches in the "
        "pressed position until it is deliberately reset."]),
      ("Pilot lights and indication",
       ["Pilot lights show the state of the machine: running, stopped or tripped. They are driven "
        "by auxiliary contacts of the contactor and the overload relay."]),
      ("Reading a control drawing",
       ["Control drawings are read from top to bottom and left to right. Each rung of the ladder "
        "holds the contacts that decide whether its coil is energised."])]),
    ("Sensors and Switches",
     "Machines know what happens through their sensors. This module introduces limit "
     "switches, proximity sensors and temperature measurement.",
     ["Select a sensor for detecting metal, plastic or liquid.",
      "Wire a three-wire PNP sensor.",
      "Read a thermocouple or RTD value."],
     [("Limit switches",
       ["A limit switch is operated mechanically by the moving part of a machine. It is robust "
        "and simple, but wears with use."]),
      ("Inductive and capacitive sensors",
       ["Inductive proximity sensors detect metal without contact; capacitive sensors also detect "
        "plastic, wood and liquids through a container wall."]),
      ("PNP and NPN outputs",
       ["A PNP sensor switches the positive supply to its load; an NPN sensor switches the load to "
        "0 V. Match the sensor to the input card of the controller."]),
      ("Temperature sensors",
       ["A thermocouple produces a small voltage that grows with temperature; a Pt100 resistance "
        "thermometer reads 100 ohms at 0 °C."]),
      ("Photoelectric sensors",
       ["A photoelectric sensor detects an object that breaks or reflects a light beam. Through-"
        "beam types reach furthest; diffuse types need no reflector."])]),
    ("Programmable Controllers",
     "A programmable logic controller replaces wired relay logic with a program. This module "
     "explains its parts and its scan cycle.",
     ["Name the parts of a PLC.",
      "Describe the scan cycle.",
      "Address inputs and outputs."],
     [("Parts of a PLC",
       ["A PLC has a power supply, a processor, input modules and output modules. The program "
        "is stored in memory and can be changed without rewiring."]),
      ("The scan cycle",
       ["The PLC reads all inputs, executes the program from top to bottom and then writes all "
        "outputs. One scan takes a few milliseconds."]),
      ("Inputs and outputs",
       ["Digital inputs read switches and sensors; digital outputs drive relays, contactors and "
        "lamps. Analogue modules read and write signals such as 4–20 mA."]),
      ("Addressing",
       ["Every input and output has an address, for example I0.0 for the first input and Q0.0 "
        "for the first output. The program refers to these addresses."]),
      ("Safety and the PLC",
       ["Emergency stop circuits stay hard-wired or use a certified safety controller; a normal "
        "PLC program must never be the only protection."])]),
    ("Ladder Logic Programming",
     "Ladder logic draws a program like a relay diagram. This module writes the start-stop "
     "circuit, timers and counters in ladder form.",
     ["Write a latching rung with start and stop inputs.",
      "Use on-delay and off-delay timers.",
      "Count events with a counter."],
     [("Contacts and coils",
       ["A ladder rung is true when a path of closed contacts connects the left rail to the coil. "
        "An examine-if-closed contact is true when its input is on."]),
      ("The latching rung",
       ["The start input and a contact of the output coil in parallel, in series with the stop "
        "input, latch the motor output just as the holding contact does."]),
      ("Timers",
       ["An on-delay timer switches its output on after its input has been on for the preset "
        "time; an off-delay timer holds its output on for the preset time after its input goes off."]),
      ("Counters",
       ["An up counter adds one on every rising edge of its input and sets its output when the "
        "count reaches the preset value."]),
      ("Testing a ladder program",
       ["Test each rung with the machine isolated, forcing inputs in the simulator and watching "
        "the outputs before running the real machine."])]),
    ("Variable Speed Drives",
     "A variable speed drive controls motor speed by changing the frequency of the supply. "
     "This module explains its stages and settings.",
     ["Describe the rectifier, DC link and inverter of a drive.",
      "Set acceleration and deceleration ramps.",
      "Explain why drives need EMC measures."],
     [("How a drive works",
       ["The rectifier turns the mains into DC, the DC link smooths it and the inverter builds a "
        "new three-phase supply of variable frequency and voltage."]),
      ("Speed and frequency",
       ["Motor speed follows the supply frequency. Halving the frequency roughly halves the speed, "
        "with the voltage reduced in proportion."]),
      ("Ramps and limits",
       ["Acceleration and deceleration ramps set how fast the speed changes; current limits "
        "protect the motor and the drive."]),
      ("Braking",
       ["A motor that is slowed quickly returns energy to the drive. A braking resistor burns off "
        "this energy so that the DC link voltage stays safe."]),
      ("EMC and cabling",
       ["Drives switch fast and create interference. Use screened motor cables, bond the screen "
        "at both ends and keep signal cables apart."])]),
    ("Troubleshooting Techniques",
     "Finding a fault quickly is a skill that can be learned. This module gives a method and "
     "applies it to the circuits of the earlier modules.",
     ["Follow a systematic fault-finding method.",
      "Use the half-split technique.",
      "Record faults and their repairs."],
     [("A systematic method",
       ["Collect the symptoms, study the drawings, form a hypothesis, test it, repair the fault "
        "and check that the whole system works."]),
      ("The half-split technique",
       ["Measure at the middle of the suspect chain; the result tells which half holds the "
        "fault. Repeat until the faulty part is found."]),
      ("Faults in control circuits",
       ["A contactor that will not pull in may have an open stop button, a tripped overload or a "
        "broken coil. Measure the coil voltage first."]),
      ("Faults in motors",
       ["A motor that hums but does not turn may have lost a phase. Check the supply voltage on "
        "all three phases and the motor windings' resistance."]),
      ("Recording the repair",
       ["Write down the symptom, the cause and the repair. A good record shortens the next "
        "search and shows recurring faults."])]),
]

# The classes' reference screens, for the layout of the class variants.
CLASS_SCREENS = {
    "a": (1024, 768), "b": (1366, 768), "c": (1280, 800), "d": (1280, 1024), "e": (1440, 900),
    "f": (1600, 900), "g": (1920, 1080), "h": (2160, 1440), "i": (2560, 1440),
    "j": (2560, 1600), "k": (3840, 2160),
}
