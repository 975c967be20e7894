"""The Processing provider netstage: Design network and Candidate links."""

import os

from qgis.core import QgsProcessingProvider
from qgis.PyQt.QtGui import QIcon

from .candidates_algorithm import CandidatesAlgorithm
from .design_algorithm import DesignAlgorithm

ICON = os.path.join(os.path.dirname(__file__), "icon.png")


class NetstageProvider(QgsProcessingProvider):
    def id(self):
        return "netstage"

    def name(self):
        return "netstage"

    def longName(self):
        return "netstage: backhaul network design"

    def icon(self):
        return QIcon(ICON)

    def loadAlgorithms(self):
        self.addAlgorithm(DesignAlgorithm())
        self.addAlgorithm(CandidatesAlgorithm())
